#include "q2app/FunctionTab/FunctionMSensorSettingController.h"

namespace kalvero::q2 {

FunctionMSensorSettingController::FunctionMSensorSettingController(QWidget* pictureParent)
    : FunctionTabController(pictureParent) {}

void FunctionMSensorSettingController::initSetting() {
    FunctionTabController::initSetting();
}

void FunctionMSensorSettingController::mouseDownTextField(ZTTextField*) {}

}  // namespace kalvero::q2
