#include "q2app/FunctionTab/FunctionOtherSettingController.h"

namespace kalvero::q2 {

FunctionOtherSettingController::FunctionOtherSettingController(QWidget* pictureParent)
    : FunctionTabController(pictureParent) {}

void FunctionOtherSettingController::initSetting() {
    FunctionTabController::initSetting();
}

void FunctionOtherSettingController::showMenuView(bool) {}

void FunctionOtherSettingController::enableMenuItem(bool) {}

}  // namespace kalvero::q2
