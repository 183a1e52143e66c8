#pragma once

#include <QPointer>

#include "q2app/Controls/TabMenuDelegate.h"
#include "q2app/Controls/TabMenuView.h"
#include "q2app/FunctionTab/FunctionTabController.h"

namespace kalvero::q2 {

class MouseEntry;

// The other-settings tab of the mouse: a drop-down menu under its tab that
// stores the settings in the mouse, restores the mouse's factory settings,
// updates its firmware and chooses the profile folder.
class FunctionMOtherSettingController : public FunctionTabController, public TabMenuDelegate {
  public:
    explicit FunctionMOtherSettingController(QWidget* pictureParent);

    void initSetting() override;
    void closeMenuViews() override;

    // Opens the tab's drop-down menu under its tab, or closes it when open;
    // `isDevice`: whether any device is listed.
    void showMenuView(bool isDevice);
    // Enables or disables the menu's four rows.
    void enableMenuItem(bool isEnable);
    // The tab's drop-down menu while it exists (parented to the main view).
    QPointer<TabMenuView> menuView;

    // A row of the menu was chosen; the menu closes before the row's
    // question or dialog comes up.
    void clickTabMenuItem(QWidget* id, FunctionItem function) override;

  private:
    void initMenuItem();
    void restoreFactorySettings(MouseEntry& mouse);
};

}  // namespace kalvero::q2
