/*
 * Lets the user edit the custom eco mode: LED state, action and duration. The constructor builds
 * the controls and then presets them from the keyboard, which may also drop the LED row or lock
 * the whole form. OK only copies the selection into the chosen members and ends the dialog; the
 * keyboard is written by writeEcoModeCustom, to be called after OK. Durations are handled as popup
 * indexes in steps of ten minutes, actions as item tags that do not depend on the position in the
 * popup.
 */
#include "q3app/Dialog/DialogEcoModeCustom.h"

#include <QLabel>
#include <QWidget>
#include <algorithm>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTPopupButton.h"
#include "CommonSource/Controls/ZTRadioButton.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/QtChild.h"
#include "q3app/Dialog/DialogFrame.h"
#include "q3app/Dialog/DialogKeys.h"

namespace kalvero {
namespace {

constexpr int kEcoWidth = 460;
constexpr int kEcoHeight = 250;
constexpr int kLedTop = 60;
constexpr int kActionTop = 104;
constexpr int kDurationTop = 148;
constexpr int kEcoRowHeight = 28;
constexpr int kEcoLabelWidth = 150;
constexpr int kDurationItems = 18;
constexpr int kEcoPage = 54;
constexpr int kStartingDuration = 30;

}  // namespace

DialogEcoModeCustom::DialogEcoModeCustom()
    : ThemedDialog(QSize(kEcoWidth, kEcoHeight)),
      frame_(std::make_unique<DialogFrame>(window(), QSize(kEcoWidth, kEcoHeight),
                                           Theme::localized("OK"), Theme::localized("Cancel"))) {
    // The controls have to exist before the preset touches them. Without a keyboard they stay as
    // built.
    buildLayout();
    if (const auto keyboard = DialogKeys::keyboard()) {
        presetFromKeyboard(*keyboard);
    }
}

DialogEcoModeCustom::~DialogEcoModeCustom() = default;

void DialogEcoModeCustom::buildLayout() {
    baseView = frame_->baseView;
    closeButton = frame_->closeButton;
    okButton = frame_->okButton;
    cancelButton = frame_->cancelButton;
    titleLabel = frame_->titleLabel;
    titleLabel->setText(Theme::localized("EcoModeCustomTitle"));
    const int left = DialogFrame::kMargin;
    const int fieldLeft = left + kEcoLabelWidth;
    const int fieldWidth = kEcoWidth - DialogFrame::kMargin - fieldLeft;
    ledLabel = frame_->makeLabel(QRect(left, kLedTop, kEcoLabelWidth, kEcoRowHeight), 13);
    ledLabel->setText(Theme::localized("EcoModeCustomLedLabel"));
    ledOnRadio = platform::makeChild<ZTRadioButton>(baseView);
    ledOnRadio->setGeometry(fieldLeft, kLedTop, fieldWidth / 2, kEcoRowHeight);
    ledOnRadio->setText(Theme::localized("EcoModeCustomLedOnRadio"));
    ledOffRadio = platform::makeChild<ZTRadioButton>(baseView);
    ledOffRadio->setGeometry(fieldLeft + fieldWidth / 2, kLedTop, fieldWidth / 2, kEcoRowHeight);
    ledOffRadio->setText(Theme::localized("EcoModeCustomLedOffRadio"));

    actionLabel = frame_->makeLabel(QRect(left, kActionTop, kEcoLabelWidth, kEcoRowHeight), 13);
    actionLabel->setText(Theme::localized("EcoModeCustomActionLabel"));
    actionPopup = platform::makeChild<ZTPopupButton>(baseView);
    actionPopup->setGeometry(fieldLeft, kActionTop, fieldWidth, kEcoRowHeight);
    const char* actions[] = {"EcoModeCustomPowerOFF", "EcoModeCustomWirelessOFF",
                             "EcoModeCustomAlwaysPowerON"};
    // The tag is stored as item data, so it still names the same action after withoutLedRow
    // removes the first item and the indexes shift.
    for (int tag = 0; tag < 3; ++tag) {
        actionPopup->addItem(Theme::localized(actions[tag]), tag);
    }
    durationLabel = frame_->makeLabel(QRect(left, kDurationTop, kEcoLabelWidth, kEcoRowHeight), 13);
    durationLabel->setText(Theme::localized("EcoModeCustomDurationLabel"));
    durationPopup = platform::makeChild<ZTPopupButton>(baseView);
    durationPopup->setGeometry(fieldLeft, kDurationTop, fieldWidth, kEcoRowHeight);
    for (int i = 0; i < kDurationItems; ++i) {
        // "EcoModeCustomDuration_10" to "EcoModeCustomDuration_180".
        const std::string key = "EcoModeCustomDuration_" + std::to_string(10 * (i + 1));
        durationPopup->addItem(Theme::localized(key));
    }
    // Device transactions wait out a read time-out while a menu is open.
    for (ZTPopupButton* popup : {actionPopup, durationPopup}) {
        popup->menuWillOpen = [] { AppParam::sendBuffTimeoutLoopFourceWait = true; };
        popup->menuDidClose = [] { AppParam::sendBuffTimeoutLoopFourceWait = false; };
    }
    QObject::connect(ledOnRadio, &QAbstractButton::clicked, this, [this] { pushLedOn(); });
    QObject::connect(ledOffRadio, &QAbstractButton::clicked, this, [this] { pushLedOff(); });
    // activated() is emitted for a user's choice and not for setCurrentIndex(), so
    // selectActionPopup can set the index without calling itself through this slot.
    QObject::connect(actionPopup, &QComboBox::activated, this, [this] { selectedActionPopup(); });
    QObject::connect(okButton, &QAbstractButton::clicked, this, [this] { pushOK(); });
    QObject::connect(cancelButton, &QAbstractButton::clicked, this, [this] { pushCancel(); });
    QObject::connect(closeButton, &QAbstractButton::clicked, this, [this] { pushCancel(); });
    setKeyButtons(okButton, cancelButton);
}

// Three outcomes: values read from the keyboard when it supports the feature, controls left as
// built when that read fails, and a locked form when the feature is absent.
void DialogEcoModeCustom::presetFromKeyboard(KeyboardEntryQ3& keyboard) {
    // Done before any selection, because it removes a popup item and would shift an index already
    // set.
    if (keyboard.keyboardSeries == Q3_KeyboardSeries::Q4) {
        withoutLedRow();
    }
    std::vector<std::uint8_t> supported;
    // Bit 0 of the first byte marks the feature. The empty test stands before supported[0], which
    // must not be read on an empty vector. A failed query counts as not supported.
    const bool feature = keyboard.Q3_GetSupportedFunctionInfo(supported) == AppError::NoError &&
                         !supported.empty() && (supported[0] & 0x01) != 0;
    if (feature) {
        Q3_EcoModeCustomLED led = Q3_EcoModeCustomLED::On;
        Q3_EcoModeCustomAction action = Q3_EcoModeCustomAction::WifiOff;
        int duration = kStartingDuration;
        if (keyboard.Q3_GetEcoModeCustom(led, action, duration) == AppError::NoError) {
            selectLedRadio(led);
            selectActionPopup(action);
            selectDuration(duration);
        }
        return;
    }
    // The locked form shows fixed values, and with OK disabled it can only be cancelled.
    selectLedRadio(Q3_EcoModeCustomLED::On);
    ledOnRadio->setEnabled(false);
    ledOffRadio->setEnabled(false);
    selectActionPopup(Q3_EcoModeCustomAction::WifiOff);
    // The disabling of the popups has to follow selectActionPopup, which enables the duration
    // popup for any action but AlwaysPowerON.
    actionPopup->setEnabled(false);
    selectDuration(kStartingDuration);
    durationPopup->setEnabled(false);
    okButton->setEnabled(false);
}

// Closes the gap the LED row leaves: the distance is 104 - 60 = 44, so the action row moves to 60,
// the duration row to 104, and the height drops from 250 to 206. It works on current positions, so
// a second call would shift everything again.
void DialogEcoModeCustom::withoutLedRow() {
    ledLabel->hide();
    ledOnRadio->hide();
    ledOffRadio->hide();
    const int distance = kActionTop - kLedTop;
    for (QWidget* control : std::initializer_list<QWidget*>{
             actionLabel, actionPopup, durationLabel, durationPopup, okButton, cancelButton}) {
        control->move(control->x(), control->y() - distance);
    }
    window()->resize(kEcoWidth, kEcoHeight - distance);
    baseView->resize(kEcoWidth, kEcoHeight - distance);
    // Drops the power-off action; the wireless-off item, tag 1, becomes index 0.
    actionPopup->removeItem(0);
}

// Integer division picks the step: 30 gives index 2, 39 gives 2 as well, 0 gives -1 and is clamped
// to 0 (10 minutes), and 240 gives 23, clamped to 17 (180 minutes).
void DialogEcoModeCustom::selectDuration(int minutes) {
    // Every stored duration shows an item (the nearest), so OK never writes 0 minutes.
    durationPopup->setCurrentIndex(std::clamp(minutes / 10 - 1, 0, kDurationItems - 1));
}

void DialogEcoModeCustom::selectLedRadio(Q3_EcoModeCustomLED led) {
    ledOnRadio->setChecked(led == Q3_EcoModeCustomLED::On);
    ledOffRadio->setChecked(led != Q3_EcoModeCustomLED::On);
}

// Looks the action up by tag, not by index. One without an item, such as power-off after
// withoutLedRow, falls back to the first item. The duration popup is disabled when the device
// stays on, as no time-out applies then.
void DialogEcoModeCustom::selectActionPopup(Q3_EcoModeCustomAction action) {
    const int found = actionPopup->findData(static_cast<int>(rawValue(action)));
    actionPopup->setCurrentIndex(found >= 0 ? found : 0);
    durationPopup->setEnabled(action != Q3_EcoModeCustomAction::AlwaysPowerON);
}

void DialogEcoModeCustom::pushLedOn() {
    selectLedRadio(Q3_EcoModeCustomLED::On);
}

void DialogEcoModeCustom::pushLedOff() {
    selectLedRadio(Q3_EcoModeCustomLED::Off);
}

// A tag that is no known action is ignored. Otherwise the item is selected again, for the sake of
// the duration popup's enabled state.
void DialogEcoModeCustom::selectedActionPopup() {
    if (const auto action = fromRaw<Q3_EcoModeCustomAction>(actionPopup->currentData().toInt())) {
        selectActionPopup(*action);
    }
}

// Keeps the selection in members, so it can be written once the dialog has ended. The duration
// reverses selectDuration: index 2 gives 2 * 10 + 10 = 30 minutes. A tag outside 0 to 2 becomes 1,
// the wireless-off item.
void DialogEcoModeCustom::pushOK() {
    const int tag = actionPopup->currentData().toInt();
    chosenDuration_ = durationPopup->currentIndex() * 10 + 10;
    chosenLed_ = ledOnRadio->isChecked() ? 1 : 0;
    chosenAction_ = tag >= 0 && tag <= 2 ? tag : 1;
    endModal(1);
}

void DialogEcoModeCustom::pushCancel() {
    endModal(0);
}

// Needs the values pushOK stored. All three bytes go into the memory map first (minutes, LED,
// action at offsets 0 to 2), then one page command covers them, and its result goes back to the
// caller.
AppError DialogEcoModeCustom::writeEcoModeCustom(KeyboardEntryQ3& keyboard) const {
    keyboard.SetMemoryMapByte(Q3_MemorySurface::ROM, kEcoPage, 0, chosenDuration_);
    keyboard.SetMemoryMapByte(Q3_MemorySurface::ROM, kEcoPage, 1, chosenLed_);
    keyboard.SetMemoryMapByte(Q3_MemorySurface::ROM, kEcoPage, 2, chosenAction_);
    return keyboard._CMD_WriteWithUpdateROM(kEcoPage);
}

}  // namespace kalvero
