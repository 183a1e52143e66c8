/*
 * Runs a drop-down menu of keyboard actions, built to suit the connected keyboard and shown or
 * hidden by showMenuView. A chosen row arrives in clickTabMenuItem, which closes the menu where a
 * window follows and hands the action to the main window, the keyboard or a dialog. Command
 * results pass through KeyboardTabDevice, which reports a failed device. The Caps Lock row's check
 * mark mirrors deviceKeyCodeChange in the keyboard entry, so that value has to be current before
 * the mark is drawn.
 */
#include "q2app/FunctionTab/FunctionOtherSettingController.h"

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Utility/AppUtil.h"
#include "q2app/FunctionTab/KeyboardTabDevice.h"
#include "q2app/FunctionTab/TabDialogs.h"
#include "q2app/FunctionTab/TabDropDownMenu.h"
#include "q2app/Utility/IMainViewControllerQ2.h"

namespace kalvero::q2 {
namespace {

// The rows that need a keyboard, in the order they are switched.
constexpr FunctionItem kDeviceRows[] = {FunctionItem::ToSaveTheDevice,
                                        FunctionItem::ToInitialSetting, FunctionItem::CapsLkCtrl,
                                        FunctionItem::FWUpdate, FunctionItem::FolderSetting};

}  // namespace

FunctionOtherSettingController::FunctionOtherSettingController(QWidget* pictureParent)
    : FunctionTabController(pictureParent) {}

// Without a main window it returns before touching menuView, so an existing menu stays and a
// missing one stays null.
void FunctionOtherSettingController::initMenuItem() {
    auto* main = IMainViewControllerQ2::current();
    if (main == nullptr) {
        return;
    }
    if (menuView != nullptr) {
        // deleteLater leaves the old menu alive until control is back in the event loop, so a menu
        // still handling an event is not destroyed under its own code; menuView moves on to the
        // new one below.
        menuView->deleteLater();
    }
    const auto keyboard = KeyboardTabDevice::keyboard();
    // With indicator LED support the list ends up with six functions, the LED one fourth; any
    // other keyboard, or none, gets five.
    std::vector<FunctionItem> functions{FunctionItem::ToSaveTheDevice,
                                        FunctionItem::ToInitialSetting, FunctionItem::CapsLkCtrl};
    if (keyboard && keyboard->supportIndicatorLedSettings) {
        functions.push_back(FunctionItem::IndicatorLedSettings);
    }
    functions.insert(functions.end(), {FunctionItem::FWUpdate, FunctionItem::FolderSetting});
    menuView = TabDropDownMenu::make(*main, FunctionTab::OtherSetting, functions, this);
}

TabMenuSettingItemView* FunctionOtherSettingController::rowOf(FunctionItem function) const {
    return TabDropDownMenu::rowOf(menuView, function);
}

void FunctionOtherSettingController::showCapsLockCheck(const KeyboardEntry* keyboard) {
    if (TabMenuSettingItemView* row = rowOf(FunctionItem::CapsLkCtrl)) {
        row->isCheckDraw =
            keyboard != nullptr && keyboard->deviceKeyCodeChange == KeyCodeChange::Enable;
        row->update();
    }
}

void FunctionOtherSettingController::initSetting() {
    if (menuView == nullptr) {
        initMenuItem();
    }
    AppParam::keepingSettingsChanged([this] {
        AppParam::paintColor = AppParam::kClear;
        AppParam::appCropMode = CropMode::None;
        AppParam::keyDrawMode = KeyDrawFrom::None;
        const auto keyboard = KeyboardTabDevice::keyboard();
        if (keyboard) {
            // Read before showCapsLockCheck runs, because the mark is drawn from the value held in
            // the entry.
            keyboard->loadDeviceStatus(DeviceParamPart::KeyCodeChangeStatus);
        }
        TabDropDownMenu::clearRows(menuView);
        showCapsLockCheck(keyboard.get());
        enableMenuItem(true);
        if (keyboard) {
            // Called only so that a failure is reported; markChanged is left out, since loading
            // the tab is no change by the user.
            KeyboardTabDevice::succeeded(keyboard->stopEffect());
        }
    });
}

void FunctionOtherSettingController::closeMenuViews() {
    TabDropDownMenu::close(menuView);
}

void FunctionOtherSettingController::showMenuView(bool isDevice) {
    if (menuView != nullptr && menuView->isVisible()) {
        closeMenuViews();
        return;
    }
    // Every opening rebuilds the menu, so rows and check mark follow the
    // keyboard as it is now.
    initMenuItem();
    if (menuView == nullptr) {
        return;
    }
    TabDropDownMenu::clearRows(menuView);
    showCapsLockCheck(KeyboardTabDevice::keyboard().get());
    // Has to follow showCapsLockCheck: with false it takes the check mark off, and in the other
    // order a keyboard still held could put the mark back on a disabled row.
    enableMenuItem(isDevice);
    menuView->show();
    menuView->raise();
}

void FunctionOtherSettingController::enableMenuItem(bool isEnable) {
    for (FunctionItem function : kDeviceRows) {
        if (TabMenuSettingItemView* row = rowOf(function)) {
            row->isEnable = isEnable;
            if (function == FunctionItem::CapsLkCtrl && !isEnable) {
                row->isCheckDraw = false;
            }
            row->update();
        }
    }
}

void FunctionOtherSettingController::clickTabMenuItem(QWidget*, FunctionItem function) {
    // The local shared pointer keeps the entry alive while a question or dialog runs, even if the
    // device is dropped meanwhile.
    const auto keyboard = KeyboardTabDevice::keyboard();
    auto* main = IMainViewControllerQ2::current();
    if (!keyboard || main == nullptr) {
        return;
    }
    // Every row but the exchange, whose check mark the open menu shows, puts
    // up a question or a dialog: the menu closes first, or it would wait
    // behind that window and take the next click anywhere in the window
    // only to close.
    if (function != FunctionItem::CapsLkCtrl) {
        closeMenuViews();
    }
    switch (function) {
        case FunctionItem::ToSaveTheDevice:
            main->onSaveTheKeyboard();
            break;
        case FunctionItem::ToInitialSetting:
            restoreFactorySettings(*keyboard);
            break;
        case FunctionItem::CapsLkCtrl:
            exchangeCapsLockAndCtrl(*keyboard);
            break;
        default:
            // The rows that open a dialog.
            TabDialogs::openFor(function, *main);
            break;
    }
}

void FunctionOtherSettingController::restoreFactorySettings(KeyboardEntry& keyboard) {
    // Any answer but 1 leaves the keyboard untouched.
    if (kalvero::AppUtil::messageBox("CheckKeyboardRestoreDefault", "Yes", "No") != 1) {
        return;
    }
    keyboard.hidWait();
    if (KeyboardTabDevice::succeeded(keyboard.CMD_FactorySetting())) {
        KeyboardTabDevice::markChanged();
        // The check mark follows at the next opening of the menu.
        keyboard.loadSettings();
    }
}

void FunctionOtherSettingController::exchangeCapsLockAndCtrl(KeyboardEntry& keyboard) {
    // The entry is switched first because the command below sends that very value: Enable becomes
    // Disable, and anything else becomes Enable.
    keyboard.deviceKeyCodeChange = keyboard.deviceKeyCodeChange == KeyCodeChange::Enable
                                       ? KeyCodeChange::Disable
                                       : KeyCodeChange::Enable;
    keyboard.hidWait();
    if (KeyboardTabDevice::succeeded(keyboard.CMD_SetKeyCodeChange(keyboard.deviceKeyCodeChange))) {
        KeyboardTabDevice::markChanged();
    }
    showCapsLockCheck(&keyboard);
}

}  // namespace kalvero::q2
