#include "q2app/FunctionTab/FunctionGamingSettingController.h"

namespace kalvero::q2 {

FunctionGamingSettingController::FunctionGamingSettingController(QWidget* pictureParent)
    : FunctionTabController(pictureParent) {}

void FunctionGamingSettingController::initSetting() {
    FunctionTabController::initSetting();
}

void FunctionGamingSettingController::applyKeySelect(KeyboardView*) {}

}  // namespace kalvero::q2
