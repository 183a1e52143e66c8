#pragma once

#include <QPointer>

#include "q2app/FunctionTab/FunctionTabController.h"

namespace kalvero::q2 {

class TabMenuView;
class ZTTextField;

// The sensor tab of the mouse: DPI stages, lift-off distance, report rate.
class FunctionMSensorSettingController : public FunctionTabController {
  public:
    explicit FunctionMSensorSettingController(QWidget* pictureParent);

    void initSetting() override;

    // The report-rate menu while it exists.
    QPointer<TabMenuView> reportDiscriptorMenuView;
    // A click into one of the tab's value fields.
    void mouseDownTextField(ZTTextField* id);
};

}  // namespace kalvero::q2
