#pragma once

#include <QTimer>
#include <memory>

#include "q2app/FunctionTab/FunctionTabController.h"

namespace kalvero::q2 {

// The LED tab of the mouse.
class FunctionMLedSettingController : public FunctionTabController {
  public:
    explicit FunctionMLedSettingController(QWidget* pictureParent);

    void initSetting() override;

    // The 1.0 s polling timer, present only while the tab is shown.
    std::unique_ptr<QTimer> pollingTimer;
};

}  // namespace kalvero::q2
