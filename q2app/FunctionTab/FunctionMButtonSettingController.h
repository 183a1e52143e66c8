#pragma once

#include "q2app/FunctionTab/FunctionTabController.h"

namespace kalvero::q2 {

// The button tab of the mouse: what each button does, by menus.
class FunctionMButtonSettingController : public FunctionTabController {
  public:
    explicit FunctionMButtonSettingController(QWidget* pictureParent);

    void initSetting() override;

    // Closes the tab's open pop-up menus, if any.
    void allPopoverMenuClose();
    // Opens the tab's drop-down menu under its tab, or closes it when open;
    // `isDevice`: whether any device is listed.
    void showMenuView(bool isDevice);
};

}  // namespace kalvero::q2
