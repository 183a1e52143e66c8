/*
 * Offers a list of reset groups as check boxes and sends one request to the keyboard for each
 * group chosen. The constructor builds the boxes, hides or disables those the keyboard lacks, and
 * then stacks the rest, so the layout depends on the two steps before it. Each click ends in the
 * Update_ methods, which keep the APC boxes, the select-all box and the reset button in step.
 * listItems_ is the shared core: it gives the stacking order, the select-all scope and the request
 * order. pushReset confirms, pauses polling, runs the requests and refreshes the panels.
 */
#include "q3app/Dialog/DialogDeviceReset.h"

#include <QFrame>
#include <QLabel>
#include <QWidget>
#include <algorithm>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTCheckBox.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/Logger.h"
#include "platform/ui/QtChild.h"
#include "q3app/Dialog/DialogFrame.h"
#include "q3app/Dialog/DialogKeys.h"

namespace kalvero {
namespace {

constexpr int kResetWidth = 520;
constexpr int kStartHeight = 600;
constexpr int kBoxWidth = 230;
constexpr int kBoxHeight = 22;
constexpr int kBoxGap = 3;
constexpr int kSelectAllTop = 56;
constexpr int kColumnsTop = 92;
// The left column's margin and box width plus a gap of 14.
constexpr int kRightColumn = DialogFrame::kMargin + kBoxWidth + 14;

}  // namespace

DialogDeviceReset::DialogDeviceReset()
    : ThemedDialog(QSize(kResetWidth, kStartHeight)),
      frame_(std::make_unique<DialogFrame>(window(), QSize(kResetWidth, kStartHeight),
                                           Theme::localized("DevresetReset"),
                                           Theme::localized("Cancel"))) {
    baseView = frame_->baseView;
    closeButton = frame_->closeButton;
    resetButton = frame_->okButton;
    cancelButton = frame_->cancelButton;
    titleLabel = frame_->titleLabel;
    titleLabel->setText(Theme::localized("DevresetResetSettings"));
    checkAllButton = platform::makeChild<ZTCheckBox>(baseView);
    checkAllButton->setGeometry(DialogFrame::kMargin, kSelectAllTop, kBoxWidth, kBoxHeight);
    checkAllButton->setText(Theme::localized("DevresetSelectAll"));
    separateHorizontal1 = platform::makeChild<QFrame>(baseView);
    separateHorizontal1->setFrameShape(QFrame::HLine);
    separateHorizontal1->setGeometry(DialogFrame::kMargin, kColumnsTop - 10,
                                     kResetWidth - 2 * DialogFrame::kMargin, 1);
    separateHorizontal2 = platform::makeChild<QFrame>(baseView);
    separateHorizontal2->setFrameShape(QFrame::HLine);
    QObject::connect(checkAllButton, &QAbstractButton::clicked, this, [this] { checkAll_Click(); });
    QObject::connect(resetButton, &QAbstractButton::clicked, this, [this] { pushReset(); });
    QObject::connect(cancelButton, &QAbstractButton::clicked, this, [this] { pushCancel(); });
    QObject::connect(closeButton, &QAbstractButton::clicked, this, [this] { pushCancel(); });
    setKeyButtons(resetButton, cancelButton);
    // The order matters: hideByKeyboard needs the boxes, autoposition skips the hidden ones, and
    // the two updates work out the first check and enable states from what is left.
    buildBoxes();
    hideByKeyboard();
    autoposition();
    Update_ApcCollectChecks();
    Update_AllCheck();
}

DialogDeviceReset::~DialogDeviceReset() = default;

// Creates one box at the top of its column; autoposition gives it its final height. An unlisted
// box is created too but hidden and kept out of listItems_, so it never sends a request, while its
// member pointer stays usable without a null test.
ZTCheckBox* DialogDeviceReset::addBox(const std::string& titleKey, int requestId, Side side,
                                      bool listed) {
    auto* box = platform::makeChild<ZTCheckBox>(baseView);
    box->setGeometry(side == Side::left ? DialogFrame::kMargin : kRightColumn, kColumnsTop,
                     kBoxWidth, kBoxHeight);
    box->setText(Theme::localized(titleKey));
    box->setChecked(false);
    QObject::connect(box, &QAbstractButton::clicked, this, [this] { checkBox_Check(); });
    if (listed) {
        listItems_.push_back(Item{box, requestId, side});
    } else {
        box->hide();
    }
    return box;
}

// The order of the calls is the order of the requests and, within a column, of the boxes from top
// to bottom. On a third-generation keyboard with all boxes usable and ticked, the ids start 13,
// 10, 3, 4, 24, 25; otherwise 24 and 25 are not listed and 11 follows 4. Moving a line changes
// both orders.
void DialogDeviceReset::buildBoxes() {
    const auto keyboard = DialogKeys::keyboard();
    const bool hybrid = keyboard && keyboard->keyboardRerirezType == Q3_KeyboardRerirezType::Hybrid;
    const bool thirdGen = keyboard && keyboard->keyboardSupport_3rdGenAPC;
    const bool macros = keyboard && keyboard->keyboardSupport_Macro;
    // Taken from the shortcut-key feature. It picks the title of the APC mode box and decides
    // whether that box takes over the single APC sets in Update_ApcCollectChecks.
    isSupportResetApcALL_ = keyboard && keyboard->keyboardSupport_ShortcutKey;
    const Side left = Side::left;
    checkDeviceNameButton =
        addBox(hybrid ? "DevresetDeviceNameAndSlotNames" : "DevresetDeviceName", 13, left, true);
    checkApcModeButton =
        addBox(isSupportResetApcALL_ ? "DevresetApcResetAll" : "DevresetApcMode", 10, left, true);
    checkApcCollect1Button =
        addBox(thirdGen ? "DevresetApcCustom1" : "DevresetApcSeparate1", 3, left, true);
    checkApcCollect2Button =
        addBox(thirdGen ? "DevresetApcCustom2" : "DevresetApcSeparate2", 4, left, true);
    checkApcCollect3Button = addBox("DevresetApcCustom3", 24, left, thirdGen);
    checkApcCollect4Button = addBox("DevresetApcCustom4", 25, left, thirdGen);
    checkKeyMapSurfaceButton = addBox("DevresetSelectMap", 11, left, true);
    checkKeyMapAButton = addBox(thirdGen ? "DevresetRemap1" : "DevresetRemapA", 5, left, true);
    checkKeyMapBButton = addBox(thirdGen ? "DevresetRemap2" : "DevresetRemapB", 6, left, true);
    checkKeyMapCButton = addBox("DevresetRemap3", 26, left, thirdGen);
    checkKeyMapDButton = addBox("DevresetRemap4", 27, left, thirdGen);
    checkShortcutKeyButton = addBox("DevresetShortcutKey", 23, left, true);
    checkLedConfigButton = addBox("DevresetLedSettings", 9, left, true);
    checkEcoModeButton = addBox("DevresetEcoMode", 12, left, true);
    checkSpacerButton = addBox("DevresetKeySpacer", 14, left, true);
    checkMacroButton = addBox("DevresetMacroSettings", 15, Side::right, macros);
    checkMacroEditorButton = addBox("DevresetMacroEditor", 16, Side::right, macros);
}

// Narrows the built list to the connected model. A box hidden here stays in listItems_, but
// usable() rejects it, so it is neither ticked by select-all nor sent. Without a keyboard the
// boxes stay as built.
void DialogDeviceReset::hideByKeyboard() {
    const auto keyboard = DialogKeys::keyboard();
    if (!keyboard) {
        return;
    }
    // These boxes stay visible but greyed. Update_ApcCollectChecks does not enable them again, as
    // it returns early when the mode box is not usable.
    if (!keyboard->keyboardApcSupport) {
        for (ZTCheckBox* box : {checkApcModeButton, checkApcCollect1Button, checkApcCollect2Button,
                                checkApcCollect3Button, checkApcCollect4Button}) {
            box->setChecked(false);
            box->setEnabled(false);
        }
    }
    const auto connection = keyboard->keyboardRerirezType;
    const auto series = keyboard->keyboardSeries;
    const bool wired = connection == Q3_KeyboardRerirezType::Wired;
    const bool hybrid = connection == Q3_KeyboardRerirezType::Hybrid;
    const bool padOrW1 = series == Q3_KeyboardSeries::W1 || series == Q3_KeyboardSeries::Y1;
    // Wired W1 and Y1 lose both the LED and the eco box, other wired models only the eco box.
    // Without a plain wired connection, only a Q4 keeps the LED box and only a hybrid keeps the
    // eco box, so a hybrid Q4 keeps both.
    if (wired && padOrW1) {
        checkLedConfigButton->hide();
        checkEcoModeButton->hide();
    } else if (wired) {
        checkEcoModeButton->hide();
    } else {
        if (series != Q3_KeyboardSeries::Q4) {
            checkLedConfigButton->hide();
        }
        if (!hybrid) {
            checkEcoModeButton->hide();
        }
    }
    // With the B map hidden, the A box gets the title without a letter or number.
    if (series == Q3_KeyboardSeries::Q3S) {
        checkKeyMapSurfaceButton->hide();
        checkKeyMapBButton->hide();
        checkKeyMapAButton->setText(Theme::localized("DevresetRemap"));
    }
    if (!keyboard->keyboardSupport_ShortcutKey) {
        checkShortcutKeyButton->hide();
    }
}

// Stacks the visible boxes of each column, then places the separator and buttons below and resizes
// the window. With boxes 22 high, three in the longer column sit at 92, 117 and 142 and make a
// height of 22 + 25 + 25 = 72, so the separator lands at 92 + 72 + 16 = 180 and the buttons at
// 201.
void DialogDeviceReset::autoposition() {
    int columnHeight[2] = {0, 0};
    for (const Side side : {Side::left, Side::right}) {
        int top = kColumnsTop;
        int& height = columnHeight[side == Side::left ? 0 : 1];
        for (const Item& item : listItems_) {
            // isHidden() tells whether the box itself was hidden, not whether it is on screen, so
            // this also works before the window is shown.
            if (item.side != side || item.control->isHidden()) {
                continue;
            }
            item.control->move(item.control->x(), top);
            height += (height == 0 ? 0 : kBoxGap) + item.control->height();
            top += item.control->height() + kBoxGap;
        }
    }
    // The dialog is as tall as its longer column.
    const int columns = std::max(columnHeight[0], columnHeight[1]);
    const int separator = kColumnsTop + columns + 16;
    separateHorizontal2->setGeometry(DialogFrame::kMargin, separator,
                                     kResetWidth - 2 * DialogFrame::kMargin, 1);
    const int buttons = separator + 21;
    resetButton->move(resetButton->x(), buttons);
    cancelButton->move(cancelButton->x(), buttons);
    const int height = buttons + cancelButton->height() + 20;
    window()->resize(kResetWidth, height);
    baseView->resize(kResetWidth, height);
}

// Hidden and disabled boxes are included; callers test usable() themselves.
std::vector<ZTCheckBox*> DialogDeviceReset::checkBoxItems() const {
    std::vector<ZTCheckBox*> boxes;
    for (const Item& item : listItems_) {
        boxes.push_back(item.control);
    }
    return boxes;
}

int DialogDeviceReset::requestId(const ZTCheckBox* box) const {
    for (const Item& item : listItems_) {
        if (item.control == box) {
            return item.requestId;
        }
    }
    return -1;
}

// The one test for whether a box counts, shared by select-all, the check states and the requests.
// A ticked box that is disabled or hidden is therefore not sent.
bool DialogDeviceReset::usable(const ZTCheckBox* box) {
    return !box->isHidden() && box->isEnabled();
}

// Ticking reaches only usable boxes, but clearing also reaches disabled ones. That matters for the
// single APC sets: select-all ticks them along with the reset-all box, which then disables them,
// and a clear limited to usable boxes would leave their ticks behind.
void DialogDeviceReset::checkAll_Click() {
    const bool on = checkAllButton->isChecked();
    for (ZTCheckBox* box : checkBoxItems()) {
        if (on && usable(box)) {
            box->setChecked(true);
        } else if (!on && !box->isHidden()) {
            box->setChecked(false);
        }
    }
    Update_ApcCollectChecks();
    Update_AllCheck();
}

void DialogDeviceReset::checkBox_Check() {
    Update_ApcCollectChecks();
    Update_AllCheck();
}

// The single sets are disabled but keep their ticks, so clearing the mode box brings the earlier
// choice back. While disabled they are not sent, which avoids requests the mode box already
// covers.
void DialogDeviceReset::Update_ApcCollectChecks() {
    if (!isSupportResetApcALL_ || !usable(checkApcModeButton)) {
        return;
    }
    // Resetting every APC group covers the single sets.
    const bool all = checkApcModeButton->isChecked();
    for (ZTCheckBox* box : {checkApcCollect1Button, checkApcCollect2Button, checkApcCollect3Button,
                            checkApcCollect4Button}) {
        box->setEnabled(!all);
    }
}

// Select-all is ticked when each usable box is, and reset needs at least one. setChecked() does
// not emit clicked(), so this does not start checkAll_Click again.
void DialogDeviceReset::Update_AllCheck() {
    bool every = true;
    bool any = false;
    for (const ZTCheckBox* box : checkBoxItems()) {
        if (usable(box)) {
            every = every && box->isChecked();
            any = any || box->isChecked();
        }
    }
    checkAllButton->setChecked(every);
    resetButton->setEnabled(any);
}

// Sends the requests in list order and goes on after a failed one. The result tells only how the
// read-back went; failed requests are noted in requestFailed_, so a caller has to look at both.
// Without a keyboard or a profile path nothing is sent and the result is NoError.
AppError DialogDeviceReset::Call_ResetDevice() {
    const auto keyboard = DialogKeys::keyboard();
    if (!keyboard || keyboard->profilePath.empty()) {
        return AppError::NoError;
    }
    for (const Item& item : listItems_) {
        if (!usable(item.control) || !item.control->isChecked()) {
            continue;
        }
        if (keyboard->CMD_GeneralRequest(item.requestId) != AppError::NoError) {
            KALVERO_LOG_INFO("Error: " + std::to_string(item.requestId));
            requestFailed_ = true;
        }
    }
    // Runs after failed requests as well, so that the model is read again whatever part of the
    // reset went through.
    const AppError loaded = keyboard->loadDeviceParam();
    if (loaded != AppError::NoError) {
        KALVERO_LOG_INFO("Error: loadDeviceParam");
    }
    return loaded;
}

void DialogDeviceReset::pushReset() {
    // An answer of 0 returns to the open dialog with the ticks as they were.
    if (AppUtil::messageBox("DevresetYouWantToReset", "OK", "Cancel") == 0) {
        return;
    }
    // Loaded once, so that polling is stopped and started on the same controller even if the
    // shared pointer changes in between.
    IMainViewController* controller = AppParam::mainController.load();
    if (controller != nullptr) {
        controller->stopDevicePolling();
    }
    // Cleared for each run, as Call_ResetDevice only ever sets it.
    requestFailed_ = false;
    const bool failed = Call_ResetDevice() != AppError::NoError;
    if (failed) {
        KALVERO_LOG_INFO("Error: Call_ResetDevice");
    }
    // Comes after the read-back, so the panels refresh from the new values, and before polling
    // starts again.
    if (initControlPanel) {
        initControlPanel();
    }
    if (controller != nullptr) {
        controller->startDevicePolling();
    }
    DialogKeys::tellDeviceName(nowDeviceName, nowHardNumber);
    // The user learns that some groups may not have been reset.
    if (failed || requestFailed_) {
        AppUtil::messageBox("DevresetFailedToReset", "OK", "");
    }
    endModal(1);
}

void DialogDeviceReset::pushCancel() {
    endModal(0);
}

}  // namespace kalvero
