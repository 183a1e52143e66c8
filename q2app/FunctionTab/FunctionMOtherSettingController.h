#pragma once

#include <QPointer>

#include "q2app/FunctionTab/FunctionTabController.h"

namespace kalvero::q2 {

class TabMenuView;

// The other-settings tab of the mouse.
class FunctionMOtherSettingController : public FunctionTabController {
  public:
    explicit FunctionMOtherSettingController(QWidget* pictureParent);

    void initSetting() override;

    // Opens the tab's drop-down menu under its tab, or closes it when open;
    // `isDevice`: whether any device is listed.
    void showMenuView(bool isDevice);
    // The tab's drop-down menu while it exists (parented to the main view).
    QPointer<TabMenuView> menuView;
};

}  // namespace kalvero::q2
