#include "q2app/FunctionTab/FunctionMButtonSettingController.h"

namespace kalvero::q2 {

FunctionMButtonSettingController::FunctionMButtonSettingController(QWidget* pictureParent)
    : FunctionTabController(pictureParent) {}

void FunctionMButtonSettingController::initSetting() {
    FunctionTabController::initSetting();
}

void FunctionMButtonSettingController::allPopoverMenuClose() {}

void FunctionMButtonSettingController::showMenuView(bool) {}

}  // namespace kalvero::q2
