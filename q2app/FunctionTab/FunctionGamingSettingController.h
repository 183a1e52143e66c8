#pragma once

#include "q2app/FunctionTab/FunctionTabController.h"
#include "q2app/KeyboardView/KeyboardViewDelegate.h"

namespace kalvero::q2 {

// The key-lock tab of the older keyboards: keys picked on the picture are
// locked or unlocked.
class FunctionGamingSettingController : public FunctionTabController, public KeyboardViewDelegate {
  public:
    explicit FunctionGamingSettingController(QWidget* pictureParent);

    void initSetting() override;

    void applyKeySelect(KeyboardView* id) override;
};

}  // namespace kalvero::q2
