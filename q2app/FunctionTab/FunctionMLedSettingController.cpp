#include "q2app/FunctionTab/FunctionMLedSettingController.h"

namespace kalvero::q2 {

FunctionMLedSettingController::FunctionMLedSettingController(QWidget* pictureParent)
    : FunctionTabController(pictureParent) {}

void FunctionMLedSettingController::initSetting() {
    FunctionTabController::initSetting();
}

}  // namespace kalvero::q2
