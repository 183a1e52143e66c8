/*
 * Lets the user pick one of three spacer settings and stores the pick in the keyboard's ROM page.
 * The constructor builds and wires the controls, and InitDialogItem fills in the texts and the
 * current setting. Each radio click goes through choose(), which holds the pending pick in
 * spacerSetting_, while the shared AppParam::spacerSetting keeps the last known one. OK compares
 * the two and writes only when they differ.
 */
#include "q3app/Dialog/DialogAccessorySettings.h"

#include <QLabel>
#include <QWidget>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTRadioButton.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/IMainViewController.h"
#include "platform/ui/QtChild.h"
#include "q3app/Dialog/DialogFrame.h"
#include "q3app/Dialog/DialogKeys.h"

namespace kalvero {
namespace {

constexpr int kWidth = 440;
constexpr int kHeight = 240;
constexpr int kSpacerPage = 53;
constexpr int kRadioTop = 90;
constexpr int kRadioHeight = 24;

}  // namespace

// The base class is built before frame_, which needs its window(). The constructor sets no radio
// and leaves the title and message texts to InitDialogItem, so that has to run before the user
// sees the dialog.
DialogAccessorySettings::DialogAccessorySettings()
    : ThemedDialog(QSize(kWidth, kHeight)),
      frame_(std::make_unique<DialogFrame>(window(), QSize(kWidth, kHeight), Theme::localized("OK"),
                                           Theme::localized("Cancel"))) {
    baseView = frame_->baseView;
    closeButton = frame_->closeButton;
    okButton = frame_->okButton;
    cancelButton = frame_->cancelButton;
    titleLabel = frame_->titleLabel;
    const int width = kWidth - 2 * DialogFrame::kMargin;
    titleAutoSpacer = frame_->makeLabel(QRect(DialogFrame::kMargin, 56, width, 22), 13);
    const int radioWidth = width / 3;
    ZTRadioButton* radios[3] = {};
    for (int i = 0; i < 3; ++i) {
        radios[i] = platform::makeChild<ZTRadioButton>(baseView);
        radios[i]->setGeometry(DialogFrame::kMargin + i * radioWidth, kRadioTop, radioWidth,
                               kRadioHeight);
    }
    autoSpacerRadio1 = radios[0];
    autoSpacerRadio2 = radios[1];
    autoSpacerRadio3 = radios[2];
    spacerMessage = frame_->makeLabel(QRect(DialogFrame::kMargin, kRadioTop + 34, width, 40), 12);
    spacerMessage->setWordWrap(true);
    QObject::connect(autoSpacerRadio1, &QAbstractButton::clicked, this,
                     [this] { pushRadioSpacerNone(); });
    QObject::connect(autoSpacerRadio2, &QAbstractButton::clicked, this,
                     [this] { pushRadioSpacer2(); });
    QObject::connect(autoSpacerRadio3, &QAbstractButton::clicked, this,
                     [this] { pushRadioSpacer3(); });
    QObject::connect(okButton, &QAbstractButton::clicked, this, [this] { pushOK(); });
    QObject::connect(cancelButton, &QAbstractButton::clicked, this, [this] { pushCancel(); });
    QObject::connect(closeButton, &QAbstractButton::clicked, this, [this] { pushCancel(); });
    setKeyButtons(okButton, cancelButton);
}

DialogAccessorySettings::~DialogAccessorySettings() = default;

// Without a keyboard, or with an empty profile path, nothing is read and the radios show whatever
// AppParam::spacerSetting already holds.
void DialogAccessorySettings::InitDialogItem() {
    titleLabel->setText(Theme::localized("AccessorySpacerDialogTitle"));
    titleAutoSpacer->setText(Theme::localized("AccessorySpacerSettingTitle"));
    autoSpacerRadio1->setText(Theme::localized("AccessorySpacerSettingNone"));
    autoSpacerRadio2->setText(Theme::localized("AccessorySpacerSetting2mm"));
    autoSpacerRadio3->setText(Theme::localized("AccessorySpacerSetting3mm"));
    spacerMessage->setText(Theme::localized("AccessorySpacerMessage"));
    const auto keyboard = DialogKeys::keyboard();
    if (keyboard && !keyboard->profilePath.empty()) {
        // The byte is kept as it is, also one that no spacer has: then no
        // radio is on, OK without a choice leaves the byte alone, and any
        // choice (none included) replaces it.
        AppParam::spacerSetting = static_cast<Q3_SpacerSetting>(
            keyboard->RefMemoryMapByte(Q3_MemorySurface::ROM, kSpacerPage, 0));
    }
    // Runs after the read, so that spacerSetting_ starts equal to AppParam::spacerSetting and an
    // untouched dialog counts as unchanged in pushOK.
    choose(AppParam::spacerSetting);
}

// Sets the pending value and all three radios from one argument, so what OK stores matches what is
// shown. Nothing reaches the keyboard or AppParam here, which is why Cancel has nothing to undo.
void DialogAccessorySettings::choose(Q3_SpacerSetting setting) {
    spacerSetting_ = setting;
    autoSpacerRadio1->setChecked(setting == Q3_SpacerSetting::None);
    autoSpacerRadio2->setChecked(setting == Q3_SpacerSetting::Spacer2mm);
    autoSpacerRadio3->setChecked(setting == Q3_SpacerSetting::Spacer3mm);
}

void DialogAccessorySettings::pushRadioSpacerNone() {
    choose(Q3_SpacerSetting::None);
}

void DialogAccessorySettings::pushRadioSpacer2() {
    choose(Q3_SpacerSetting::Spacer2mm);
}

void DialogAccessorySettings::pushRadioSpacer3() {
    choose(Q3_SpacerSetting::Spacer3mm);
}

void DialogAccessorySettings::pushOK() {
    const auto keyboard = DialogKeys::keyboard();
    // Example: 2 mm was read and 3 mm picked, so the values differ and the page is written; going
    // back to 2 mm before OK makes them equal again and skips the write.
    if (spacerSetting_ != AppParam::spacerSetting && keyboard) {
        AppParam::spacerSetting = spacerSetting_;
        // The byte has to be in the memory map before the page command is called. Page and offset
        // are the ones InitDialogItem reads from.
        keyboard->SetMemoryMapByte(Q3_MemorySurface::ROM, kSpacerPage, 0,
                                   static_cast<int>(spacerSetting_));
        keyboard->_CMD_WriteWithUpdateROM(kSpacerPage);
        if (mainController != nullptr) {
            // The flag is raised before the controller is called, so it is already set when the
            // controller handles the change.
            AppParam::keyboardSettingsChanged = true;
            mainController->updateKeyboardSettingsChanged();
        }
    }
    endModal(1);
}

void DialogAccessorySettings::pushCancel() {
    endModal(0);
}

}  // namespace kalvero
