/*
 * Switches the keyboard's key lock on and off and flips the lock of keys picked on the picture.
 * The switch leads through pushKeyLock, which sends the on or off state, and a selection leads
 * through applyKeySelect to sendKeylockCommand, which sends the per-key list. The button's checked
 * state drives the picture's drawing modes, so it must be set before updateKeyboardCropMode runs.
 * The keyboard entry holds the last known switch state and each key's lock.
 */
#include "q2app/FunctionTab/FunctionGamingSettingController.h"

#include "CommonSource/Controls/Theme.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/QtChild.h"
#include "platform/ui/QtColor.h"
#include "platform/ui/UiFont.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/FunctionTab/KeyboardTabDevice.h"
#include "q2app/KeyboardView/KeyboardCropView.h"
#include "q2app/KeyboardView/KeyboardIlluminationView.h"
#include "q2app/Utility/IMainViewControllerQ2.h"

namespace kalvero::q2 {
namespace {

constexpr QSize kButtonSize{180, 32};

}  // namespace

FunctionGamingSettingController::FunctionGamingSettingController(QWidget* pictureParent)
    : FunctionTabController(pictureParent) {
    keyboardView()->delegate = this;
    keylockButton = platform::makeChild<ZTButton>(keyboardView());
    // The switch's picture at its left edge, the title after it.
    keylockButton->cell().imagePosition = ButtonCell::ImagePosition::leading;
    keylockButton->cell().titleAlignment = Qt::AlignLeft;
    keylockButton->setCheckable(true);
    keylockButton->setFocusPolicy(Qt::TabFocus);
    keylockButton->resize(kButtonSize);
    keylockButton->backgroundColor = AppParam::ColorButtonClear;
    keylockButton->highlightColor = AppParam::ColorButtonClear;
    // clicked is not raised by setChecked, so initSetting can show the keyboard's state without
    // sending a command back.
    QObject::connect(keylockButton, &QAbstractButton::clicked, this, [this] { pushKeyLock(); });
}

// Runs at each initSetting, so the title and the position follow the current language and picture
// height.
void FunctionGamingSettingController::initDialogItem() {
    keylockButton->setText(Theme::localized("LockEnable"));
    keylockButton->setFont(platform::UiFont::system(14));
    keylockButton->cell().attributedTitleColor = Qt::gray;
    // The switch sits under the keys, in the picture's lower band.
    keylockButton->move(40, keyboardView()->height() - 170);
}

void FunctionGamingSettingController::initSetting() {
    const auto keyboard = KeyboardTabDevice::keyboard();
    if (keyboard) {
        // A switch changed on the keyboard itself shows when the tab opens;
        // a failed read keeps the value last known.
        keyboard->loadDeviceStatus(DeviceParamPart::KeyLockStatus);
    }
    AppParam::keepingSettingsChanged([this, &keyboard] {
        initDialogItem();
        AppParam::paintColor = AppParam::ColorButtonKeyLock;
        const bool on = keyboard && keyboard->keyLockEnable == KeyLockFunction::Enable;
        // The button is checked before updateKeyboardCropMode, which reads the checked state and
        // not the keyboard. Without a keyboard the switch shows off.
        keylockButton->setChecked(on);
        setKeylockState(on);
        if (keyboard) {
            KeyboardTabDevice::succeeded(keyboard->stopEffect());
        }
        updateKeyboardCropMode();
    });
}

// Records the state in the keyboard entry and changes the button's look; it sends nothing itself.
void FunctionGamingSettingController::setKeylockState(bool on) {
    if (const auto keyboard = KeyboardTabDevice::keyboard()) {
        keyboard->keyLockEnable = on ? KeyLockFunction::Enable : KeyLockFunction::Disable;
    }
    // The older main window is dark whatever the theme: the white pictures.
    const auto image = platform::ImageLibrary::themed(
        on ? "KV_RGB_ICON_Lock_Enable.png" : "KV_RGB_ICON_Lock_Disable.png", true);
    // A picture that cannot be found gives an empty image, and the title colour still tells on
    // from off.
    keylockButton->setImage(image.value_or(QImage()));
    keylockButton->cell().attributedTitleColor = on ? QColor(Qt::white) : QColor(Qt::gray);
    keylockButton->update();
}

void FunctionGamingSettingController::updateKeyboardCropMode() {
    const bool on = keylockButton->isChecked();
    AppParam::appCropMode = on ? CropMode::PushButton : CropMode::None;
    AppParam::keyDrawMode = on ? KeyDrawFrom::KeyLock : KeyDrawFrom::None;
    keyboardView()->keyboardCropView->update();
    keyboardView()->keyboardIlluminationView->update();
}

void FunctionGamingSettingController::pushKeyLock() {
    const auto keyboard = KeyboardTabDevice::keyboard();
    const bool on = keylockButton->isChecked();
    // Qt has already flipped the button when clicked arrives, so isChecked is the wanted state. It
    // is compared before setKeylockState writes the entry; afterwards the two would always agree
    // and no command would go out.
    if (!keyboard || on == (keyboard->keyLockEnable == KeyLockFunction::Enable)) {
        updateKeyboardCropMode();
        return;
    }
    setKeylockState(on);
    keyboard->hidWait();
    if (KeyboardTabDevice::succeeded(keyboard->CMD_SetKeyLockEnable(
            on ? KeyLockFunction::Enable : KeyLockFunction::Disable))) {
        KeyboardTabDevice::markChanged();
    }
    updateKeyboardCropMode();
}

// Flips each picked key separately: with one locked and one unlocked key picked, the first is
// unlocked and the second locked. The flips stay in keytopList even when the switch is off and
// nothing is sent.
void FunctionGamingSettingController::applyKeySelect(KeyboardView*) {
    const auto keyboard = KeyboardTabDevice::keyboard();
    if (!keyboard) {
        return;
    }
    for (KeytopEntry& key : keyboard->keytopList) {
        if (key.select) {
            key.lock = key.lock == KeytopLock::Lock ? KeytopLock::Unlock : KeytopLock::Lock;
        }
    }
    sendKeylockCommand(*keyboard);
}

void FunctionGamingSettingController::sendKeylockCommand(KeyboardEntry& keyboard) {
    if (!keylockButton->isChecked()) {
        return;
    }
    keyboard.hidWait();
    // The lock is enabled before the key list goes out. Whether the change is marked depends on
    // the list command alone.
    keyboard.CMD_SetKeyLockEnable(KeyLockFunction::Enable);
    const auto locks = KeyboardTabDevice::perKeyList(
        keyboard.keytopList, KeytopLock::Unlock, [](const KeytopEntry& key) {
            // Only locked keys yield a value; for the others the lambda yields nothing and Unlock
            // is the value handed to perKeyList.
            return key.lock == KeytopLock::Lock ? std::optional(KeytopLock::Lock) : std::nullopt;
        });
    keyboard.hidWait();
    if (KeyboardTabDevice::succeeded(keyboard.CMD_SetKeyLock(locks, false))) {
        keyboard.hidWait();
        KeyboardTabDevice::markChanged();
    }
}

}  // namespace kalvero::q2
