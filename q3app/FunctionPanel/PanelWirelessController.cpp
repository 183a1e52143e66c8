/*
 * Shows and edits the eco mode and the slot names of the keyboard that AppParam holds, which is
 * looked up again for each action. The constructor builds the controls, initControler fills them
 * from the model, and later readings arrive through the Update_PairingSlotInfo overload taking a
 * state. Both ways of filling store into pairingInfo, lastRerirezed and the info strings first and
 * redraw from those second. User actions hold the device polling off around their writes and start
 * it again through the main window, if there is one.
 */
#include "q3app/FunctionPanel/PanelWirelessController.h"

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTCheckView.h"
#include "CommonSource/Controls/ZTPopupButton.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/Logger.h"
#include "platform/core/Clock.h"
#include "platform/core/Pump.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/UiFont.h"
#include "q3app/FunctionPanel/DashboardLayout.h"
#include "q3app/FunctionPanel/IPanelHost.h"
#include "q3app/FunctionPanel/MainWindowPanelHost.h"

namespace kalvero::q3 {

namespace {

constexpr int kEcoModePage = 52;
constexpr int kEcoCustomPage = 54;
// Zero-based menu index of the fourth level, the one that enables the custom button.
constexpr int kEcoLevel4 = 3;
constexpr int kEcoItems = 5;
constexpr int kAscii32Mode = 32;
constexpr double kHoldStep = 0.1;
constexpr double kHoldLimit = 5.0;
// Slot rows start here and repeat every kSlotPitch pixels: 112, 152, 192 and 232.
constexpr int kSlotTop = 112;
constexpr int kSlotPitch = 40;
constexpr int kSlotCaptionWidth = 76;

// This table and the two below are indexed like slotRows, so their order must stay the same.
constexpr const char* kSlotFailures[] = {"Error: Q3_SetInfo Slot1", "Error: Q3_SetInfo Slot2",
                                         "Error: Q3_SetInfo Slot3", "Error: Q3_SetInfo Slot4"};
constexpr const char* kSlotTitleKeys[] = {"WirelessPanelSlot1", "WirelessPanelSlot2",
                                          "WirelessPanelSlot3", "WirelessPanelSlot4"};
constexpr Q3_FirmwareInfo kSlotItems[] = {Q3_FirmwareInfo::Slot1, Q3_FirmwareInfo::Slot2,
                                          Q3_FirmwareInfo::Slot3, Q3_FirmwareInfo::Slot4};

// The result covers menu items 0 to 2 only; the last two items have the same text for each series.
// The arrays are static, so the pointer stays valid after the return.
const char* const* firstItemKeys(Q3_KeyboardSeries series) {
    static constexpr const char* q4[] = {"EcomodeLv1_Q4", "EcomodeLv2_Q4", "EcomodeLv3_Q4"};
    static constexpr const char* w1[] = {"EcomodeLv1_W1", "EcomodeLv2_W1", "EcomodeLv3_W1"};
    static constexpr const char* other[] = {"EcomodeLv1", "EcomodeLv2", "EcomodeLv3"};
    return series == Q3_KeyboardSeries::Q4 ? q4 : series == Q3_KeyboardSeries::W1 ? w1 : other;
}

// The status is not looked at: a read that fails without touching the text gives an empty name.
QString storedName(KeyboardEntryQ3& keyboard, Q3_FirmwareInfo item) {
    std::string text;
    keyboard.Q3_GetInfo(item, text, false);
    return QString::fromStdString(text);
}

}  // namespace

const QString PanelWirelessController::kUnpairedName = QStringLiteral("       ---");

// ownHost_ is declared before mainController_ and so is initialised first; swapping the members
// would make get() read an object not yet constructed.
PanelWirelessController::PanelWirelessController(QWidget* pane, IPanelHost* mainController)
    : view_(DashboardLayout::view(pane)),
      ownHost_(mainController == nullptr ? std::make_unique<MainWindowPanelHost>() : nullptr),
      mainController_(mainController != nullptr ? mainController : ownHost_.get()) {
    viewDidLoad();
}

PanelWirelessController::~PanelWirelessController() {
    // view_ is a QPointer, so it is already null here if the pane deleted the view first.
    DashboardLayout::deleteView(view_);
}

std::shared_ptr<KeyboardEntryQ3> PanelWirelessController::keyboard() const {
    // The cast gives null for a device of another type as well as for no device, so callers need a
    // single null check.
    return std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
}

// There is no bounds check: slot must be 0 to 3.
QString& PanelWirelessController::info(std::size_t slot) {
    QString* names[] = {&info1, &info2, &info3, &info4};
    return *names[slot];
}

void PanelWirelessController::viewDidLoad() {
    const int m = DashboardLayout::kMargin;
    const int width = DashboardLayout::kContentWidth;
    wirelessTitle = DashboardLayout::title(view_);
    ecoModelTitle = DashboardLayout::label(view_, QRect(m, 44, width, 22));
    ecoModelMenu = platform::makeChild<ZTPopupButton>(view_.data());
    // The menu ends 10 pixels before the custom button, which takes the last 80 pixels of the
    // width.
    ecoModelMenu->setGeometry(m, 74, width - 90, 26);
    ecoModeCustomButton = DashboardLayout::button(view_, QRect(m + width - 80, 73, 80, 28));
    for (std::size_t n = 0; n < slotRows.size(); ++n) {
        const int y = kSlotTop + kSlotPitch * static_cast<int>(n);
        Slot& slot = slotRows[n];
        // One line a slot: the last-connected mark, the caption, the name
        // (whole in its tooltip) and the edit button.
        slot.checkView = platform::makeChild<ZTCheckView>(view_.data(), QRect(m, y + 6, 16, 16));
        slot.title = DashboardLayout::label(view_, QRect(m + 20, y, kSlotCaptionWidth, 28), 12);
        const int nameX = m + 20 + kSlotCaptionWidth;
        // The name fills the room between the caption and the edit button, less a gap of 6 pixels.
        slot.text = DashboardLayout::label(view_, QRect(nameX, y, m + width - 86 - nameX, 28));
        slot.buttonEdit = DashboardLayout::button(view_, QRect(m + width - 80, y, 80, 28));
        // The button itself is passed on because pushEditButton finds the slot by comparing
        // pointers.
        connect(slot.buttonEdit, &QAbstractButton::clicked, this,
                [this, button = slot.buttonEdit] { pushEditButton(button); });
        slot.title->setStringValue(Theme::localized(kSlotTitleKeys[n]));
        slot.buttonEdit->setText(Theme::localized("WirelessPanelEdit"));
        slot.text->setStringValue(QString());
        slot.text->toolTipDisplay = false;
    }
    wirelessTitle->setStringValue(Theme::localized("WirelessPanelWireless"));
    ecoModelTitle->setStringValue(Theme::localized("EcomodeEcoModeAutoPowerOff"));

    ecoModelMenu->clear();
    for (const char* key :
         {"EcomodeLv1", "EcomodeLv2", "EcomodeLv3", "EcomodeLv4", "EcomodeDisable"}) {
        ecoModelMenu->addItem(Theme::localized(key));
    }
    selectEcomodeMenu(kEcoLevel4);
    // The device transactions wait out read time-outs while the menu is open.
    ecoModelMenu->menuWillOpen = [] { AppParam::sendBuffTimeoutLoopFourceWait = true; };
    ecoModelMenu->menuDidClose = [] { AppParam::sendBuffTimeoutLoopFourceWait = false; };
    // activated fires for a user's choice only, so selecting an item from code, as
    // selectEcomodeMenu does, never starts a write to the keyboard.
    connect(ecoModelMenu, &QComboBox::activated, this,
            [this](int index) { ecoMode_SelectionChanged(index); });
    ecoModeCustomButton->setText(Theme::localized("WirelessPaneCustom"));
    connect(ecoModeCustomButton, &QAbstractButton::clicked, this,
            [this] { pushEcoCustomButton(); });
}

void PanelWirelessController::selectEcomodeMenu(int index) {
    // A stored value outside the menu selects no item.
    ecoModelMenu->setCurrentIndex(index >= 0 && index < kEcoItems ? index : -1);
    // The item is recognised by its text, not its index, so the fourth item must keep the
    // EcomodeLv4 text. Index 3 enables the button; 4 and an empty selection disable it.
    ecoModeCustomButton->setEnabled(ecoModelMenu->currentIndex() >= 0 &&
                                    ecoModelMenu->currentText() == Theme::localized("EcomodeLv4"));
}

void PanelWirelessController::readSlots(KeyboardEntryQ3& keyboard) {
    // Failed reads leave the model's defaults: no slot paired, none last.
    keyboard.Q3_GetSlotPairingStatus(pairingInfo);
    keyboard.Q3_GetSlotLastRerirezed(lastRerirezed);
    // The names must be in place before the redraw, which replaces those of unpaired Hybrid slots
    // with the placeholder.
    for (std::size_t n = 0; n < slotRows.size(); ++n) {
        info(n) = storedName(keyboard, kSlotItems[n]);
    }
    Update_PairingSlotInfo();
}

void PanelWirelessController::initControler() {
    const auto entry = keyboard();
    // Without a keyboard or a profile path the controls keep what they show.
    if (entry == nullptr || entry->profilePath.empty()) {
        return;
    }
    readSlots(*entry);
    const char* const* keys = firstItemKeys(entry->keyboardSeries);
    for (int i = 0; i < 3; ++i) {
        ecoModelMenu->setItemText(i, Theme::localized(keys[i]));
    }
    // The stored byte is the menu index itself: 3 selects the fourth level and enables the custom
    // button, while 255 selects nothing.
    selectEcomodeMenu(entry->RefMemoryMapByte(Q3_MemorySurface::ROM, kEcoModePage, 0));
}

void PanelWirelessController::Update_PairingSlotInfo() {
    const auto entry = keyboard();
    const bool hybrid =
        entry != nullptr && entry->keyboardRerirezType == Q3_KeyboardRerirezType::Hybrid;
    for (std::size_t n = 0; n < slotRows.size(); ++n) {
        Slot& slot = slotRows[n];
        if (hybrid) {
            // Slots beyond the end of pairingInfo count as unpaired: with {1, 0} the first slot is
            // paired and the other three are not.
            const bool paired = n < pairingInfo.size() && pairingInfo[n] != 0;
            if (!paired) {
                info(n) = kUnpairedName;
            }
            slot.buttonEdit->setEnabled(paired);
            slot.text->toolTipDisplay = paired;
            if (!paired) {
                slot.text->setToolTip(QString());
            }
        }
        // The value is a zero-based slot: 2 marks the third row, and the initial -1 marks none.
        slot.checkView->checkValue = lastRerirezed == static_cast<int>(n);
        slot.checkView->update();
        // A field whose name is unchanged is not set again, as this runs for repeated polling
        // readings too.
        if (slot.text->text() != info(n)) {
            slot.text->setStringValue(info(n));
        }
    }
}

void PanelWirelessController::Update_PairingSlotInfo(const WirelessSlotState& state) {
    // The members are filled first because the redraw below reads nothing but them.
    pairingInfo = state.pairingInfo;
    lastRerirezed = state.lastRerirezed;
    for (std::size_t n = 0; n < state.info.size(); ++n) {
        info(n) = QString::fromStdString(state.info[n]);
    }
    Update_PairingSlotInfo();
}

void PanelWirelessController::ecoMode_SelectionChanged(int index) {
    const auto entry = keyboard();
    if (entry == nullptr) {
        return;
    }
    // The menu index is stored as it is, so 4 (disable) writes 4; an index outside the menu is
    // stored as 0.
    const int value = index >= 0 && index < kEcoItems ? index : 0;
    IMainViewController* window = AppParam::mainController;
    if (window != nullptr) {
        window->stopDevicePolling();
    }
    // The byte has to be in the memory map before the write, which is given only the page number.
    entry->SetMemoryMapByte(Q3_MemorySurface::ROM, kEcoModePage, 0, value);
    if (entry->_CMD_WriteWithUpdateROM(kEcoModePage) != AppError::NoError) {
        KALVERO_LOG_INFO("Error: _CMD_WriteWithUpdateROM 52");
    }
    if (window != nullptr) {
        window->startDevicePolling();
    }
    selectEcomodeMenu(index);
    if (window != nullptr) {
        window->setKeyboardSettingsChanged(true);
    }
}

// Switches polling off, then waits in steps of 0.1 s for a running pass to end. Polling stays off
// whatever the result, so the caller has to start it again.
bool PanelWirelessController::holdPollingForWrite(const KeyboardEntryQ3& keyboard) {
    mainController_->setPollingRun(false);
    const double start = platform::Clock::now();
    for (;;) {
        const auto device = keyboard.mDevice();
        // An unplugged keyboard is never written, whether or not a pass runs.
        if (device && device->disconnected == 1) {
            return false;
        }
        if (!mainController_->isPollingPassRunning()) {
            return true;
        }
        if (platform::Clock::now() - start > kHoldLimit) {
            return false;
        }
        platform::pump(kHoldStep);
    }
}

void PanelWirelessController::pushEcoCustomButton() {
    const auto choice = mainController_->runDialogEcoModeCustom();
    // The keyboard is fetched after the dialog, since it may have changed or gone while the dialog
    // was open. Leaving here needs no restart, as polling has not been touched yet.
    const auto entry = keyboard();
    if (!choice || entry == nullptr) {
        return;
    }
    IMainViewController* window = AppParam::mainController;
    if (holdPollingForWrite(*entry)) {
        // The duration index counts in tens from 10: index 0 stores 10 and index 5 stores 60.
        const int duration = (choice->durationIndex + 1) * 10;
        // Tags 0 to 2 are kept; any other becomes 1.
        const int action = choice->actionTag >= 0 && choice->actionTag <= 2 ? choice->actionTag : 1;
        // All three bytes are set first so that one page write carries them together.
        entry->SetMemoryMapByte(Q3_MemorySurface::ROM, kEcoCustomPage, 0, duration);
        entry->SetMemoryMapByte(Q3_MemorySurface::ROM, kEcoCustomPage, 1, choice->ledOn ? 1 : 0);
        entry->SetMemoryMapByte(Q3_MemorySurface::ROM, kEcoCustomPage, 2, action);
        if (entry->_CMD_WriteWithUpdateROM(kEcoCustomPage) != AppError::NoError) {
            KALVERO_LOG_INFO("Error: _CMD_WriteWithUpdateROM 54");
        }
        if (window != nullptr) {
            window->setKeyboardSettingsChanged(true);
        }
    }
    // Runs after a refused hold too, because holdPollingForWrite leaves polling off in both cases.
    if (window != nullptr) {
        window->startDevicePolling();
    }
}

void PanelWirelessController::pushEditButton(QWidget* sender) {
    const auto entry = keyboard();
    if (entry == nullptr) {
        return;
    }
    // The row count stands for "no slot": an unknown sender gets an empty text to edit, and no
    // name is written.
    std::size_t slot = slotRows.size();
    for (std::size_t n = 0; n < slotRows.size(); ++n) {
        if (slotRows[n].buttonEdit == sender) {
            slot = n;
            break;
        }
    }
    const QString current =
        slot < slotRows.size() ? storedName(*entry, kSlotItems[slot]) : QString();
    QString editText;
    // Only a result of 1 accepts the text; any other leaves before polling is stopped.
    if (mainController_->runDialogEditText(Theme::localized("WirelessPanelRenameDevice"), current,
                                           kAscii32Mode, editText) != 1) {
        return;
    }
    IMainViewController* window = AppParam::mainController;
    if (window != nullptr) {
        window->stopDevicePolling();
    }
    AppError error = AppError::NoError;
    if (slot < slotRows.size()) {
        slotRows[slot].text->setStringValue(editText);
        // The name is read back from the field, so what is sent is the text the field now holds.
        error = entry->Q3_SetInfo(kSlotItems[slot], slotRows[slot].text->text().toStdString());
        if (error != AppError::NoError) {
            KALVERO_LOG_INFO(kSlotFailures[slot]);
        }
    }
    // The names shown come back from the model's copy, the refused one too.
    readSlots(*entry);
    if (window != nullptr) {
        window->startDevicePolling();
    }
    // Success marks the settings as changed, BadParam ends with the log line alone, and other
    // errors are reported only while a device location is selected.
    if (error == AppError::NoError) {
        if (window != nullptr) {
            window->setKeyboardSettingsChanged(true);
        }
    } else if (error != AppError::BadParam && AppParam::selectDeviceLocation != 0) {
        // A name the model refused never left the program; anything else is
        // a keyboard that no longer answers.
        mainController_->setRerirezedDeviceError(AppParam::selectDeviceLocation);
    }
}

}  // namespace kalvero::q3
