#pragma once

#include <QPointer>

#include "q2app/Controls/TabMenuView.h"
#include "q2app/FunctionTab/FunctionTabController.h"

namespace kalvero::q2 {

class KeyboardEntry;

// The other-settings tab of the older keyboards: a drop-down menu under its
// tab that stores the settings, restores the factory settings, exchanges
// Caps Lock and Ctrl and opens the keyboard's dialogs.
class FunctionOtherSettingController : public FunctionTabController, public TabMenuDelegate {
  public:
    explicit FunctionOtherSettingController(QWidget* pictureParent);

    void initSetting() override;
    void closeMenuViews() override;

    // Opens the tab's drop-down menu under its tab, or closes it when open;
    // `isDevice`: whether any device is listed.
    void showMenuView(bool isDevice);
    // Enables or disables the device items of the menu.
    void enableMenuItem(bool isEnable);
    // The tab's drop-down menu while it exists (parented to the main view).
    QPointer<TabMenuView> menuView;

    // A row of the menu was chosen; the menu stays open only for the Caps
    // Lock/Ctrl exchange, the one row that opens no window.
    void clickTabMenuItem(QWidget* id, FunctionItem function) override;

  private:
    // Builds a fresh menu for the connected keyboard.
    void initMenuItem();
    // The first row of `function`, if the menu has one.
    TabMenuSettingItemView* rowOf(FunctionItem function) const;
    void showCapsLockCheck(const KeyboardEntry* keyboard);
    void restoreFactorySettings(KeyboardEntry& keyboard);
    void exchangeCapsLockAndCtrl(KeyboardEntry& keyboard);
};

}  // namespace kalvero::q2
