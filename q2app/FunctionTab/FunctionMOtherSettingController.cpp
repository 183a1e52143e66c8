#include "q2app/FunctionTab/FunctionMOtherSettingController.h"

namespace kalvero::q2 {

FunctionMOtherSettingController::FunctionMOtherSettingController(QWidget* pictureParent)
    : FunctionTabController(pictureParent) {}

void FunctionMOtherSettingController::initSetting() {
    FunctionTabController::initSetting();
}

void FunctionMOtherSettingController::showMenuView(bool) {}

}  // namespace kalvero::q2
