/*
 * Runs the drop-down menu of the tab: its four rows act on the mouse that is open at the moment of
 * the click. Each opening builds a new menu and greys or enables its rows, and a chosen row comes
 * back through clickTabMenuItem, which closes the menu and passes the work on. No mouse is kept
 * between calls; it is looked up anew for each action, and without one the click does nothing.
 */
#include "q2app/FunctionTab/FunctionMOtherSettingController.h"

#include "CommonSource/Utility/AppUtil.h"
#include "q2app/FunctionTab/KeyboardTabDevice.h"
#include "q2app/FunctionTab/MouseTabDevice.h"
#include "q2app/FunctionTab/MouseTabLook.h"
#include "q2app/FunctionTab/TabDialogs.h"
#include "q2app/FunctionTab/TabDropDownMenu.h"
#include "q2app/Utility/IMainViewControllerQ2.h"

namespace kalvero::q2 {
namespace {

// ToSaveTheDevice has to stay first, because initMenuItem gives the mouse's own title to the first
// item.
constexpr FunctionItem kRows[] = {FunctionItem::ToSaveTheDevice, FunctionItem::ToInitialSetting,
                                  FunctionItem::FWUpdate, FunctionItem::FolderSetting};

}  // namespace

FunctionMOtherSettingController::FunctionMOtherSettingController(QWidget* pictureParent)
    : FunctionTabController(pictureParent) {}

void FunctionMOtherSettingController::initMenuItem() {
    auto* main = IMainViewControllerQ2::current();
    if (main == nullptr) {
        return;
    }
    // The old menu lives on until the event loop deletes it, but menuView is pointed at the new
    // one straight away, so two menus can exist for a moment.
    if (menuView != nullptr) {
        menuView->deleteLater();
    }
    menuView =
        TabDropDownMenu::make(*main, FunctionTab::MOtherSetting,
                              std::vector<FunctionItem>(std::begin(kRows), std::end(kRows)), this);
    if (menuView != nullptr) {
        // The mouse's own word for storing its settings.
        menuView->items.front().titile = MouseTabLook::localized("ToSaveTheMouse");
        menuView->updateMenu();
    }
}

void FunctionMOtherSettingController::initSetting() {
    if (menuView == nullptr) {
        initMenuItem();
    }
    AppParam::keepingSettingsChanged([this] {
        AppParam::paintColor = AppParam::kClear;
        TabDropDownMenu::clearRows(menuView);
        enableMenuItem(true);
    });
}

void FunctionMOtherSettingController::closeMenuViews() {
    TabDropDownMenu::close(menuView);
}

void FunctionMOtherSettingController::showMenuView(bool isDevice) {
    if (menuView != nullptr && menuView->isVisible()) {
        closeMenuViews();
        return;
    }
    initMenuItem();
    if (menuView == nullptr) {
        return;
    }
    TabDropDownMenu::clearRows(menuView);
    enableMenuItem(isDevice);
    menuView->show();
    menuView->raise();
}

void FunctionMOtherSettingController::enableMenuItem(bool isEnable) {
    for (const FunctionItem function : kRows) {
        // A row the menu does not have is skipped, so this may run with fewer rows present.
        if (TabMenuSettingItemView* row = TabDropDownMenu::rowOf(menuView, function)) {
            row->isEnable = isEnable;
            row->update();
        }
    }
}

void FunctionMOtherSettingController::clickTabMenuItem(QWidget*, FunctionItem function) {
    const auto mouse = MouseTabDevice::openMouse();
    auto* main = IMainViewControllerQ2::current();
    if (!mouse || main == nullptr) {
        return;
    }
    // Each row puts up a question or a dialog: the menu closes first, or it
    // would wait behind that window and take the next click anywhere in the
    // window only to close.
    closeMenuViews();
    switch (function) {
        case FunctionItem::ToSaveTheDevice:
            main->onSaveTheKeyboard();
            break;
        case FunctionItem::ToInitialSetting:
            restoreFactorySettings(*mouse);
            break;
        default:
            // The rows that open a dialog.
            TabDialogs::openFor(function, *main);
            break;
    }
}

void FunctionMOtherSettingController::restoreFactorySettings(MouseEntry& mouse) {
    // The mouse can be unplugged or exchanged while the question is up. It is therefore looked up
    // again afterwards, and the reset goes ahead only if the open mouse is still the one the row
    // was clicked for.
    if (kalvero::AppUtil::messageBox("CheckKeyboardRestoreDefault", "Yes", "No") != 1 ||
        MouseTabDevice::openMouse().get() != &mouse) {
        return;
    }
    mouse.hidWait();
    // Only a successful reset marks the settings as changed and reloads them; after a failure the
    // values held here stay as they were.
    if (KeyboardTabDevice::succeeded(mouse.CMD_FactorySetting())) {
        KeyboardTabDevice::markChanged();
        // The snapshot taken before the reset stays, so that letting go of
        // the mouse without storing undoes the reset.
        mouse.mouseSetting_Initialized = true;
        mouse.loadDeviceParam();
    }
}

}  // namespace kalvero::q2
