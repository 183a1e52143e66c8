#include "q2app/FunctionTab/FunctionApcSettingController.h"

namespace kalvero::q2 {

FunctionApcSettingController::FunctionApcSettingController(QWidget* pictureParent)
    : FunctionTabController(pictureParent) {}

void FunctionApcSettingController::initSetting() {
    FunctionTabController::initSetting();
}

void FunctionApcSettingController::showMenuView() {}

void FunctionApcSettingController::applyKeySelect(KeyboardView*) {}

}  // namespace kalvero::q2
