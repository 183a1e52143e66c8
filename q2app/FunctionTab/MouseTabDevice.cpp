#include "q2app/FunctionTab/MouseTabDevice.h"

#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {

std::shared_ptr<MouseEntry> MouseTabDevice::openMouse() {
    auto mouse = std::dynamic_pointer_cast<MouseEntry>(AppParam::device());
    return mouse && mouse->hidIsOpened() ? mouse : nullptr;
}

AppError MouseTabDevice::readSettings(MouseEntry& mouse) {
    const auto version = mouse.firmwareVersion();
    if (!version || version->empty()) {
        return AppError::Skipped;
    }
    KalveroMouse::KmSettings settings{};
    const AppError result = mouse.isSupportNewFunction()
                                ? mouse.CMD_GetMouseSettingsV130(settings, *version)
                                : mouse.CMD_GetMouseSettingsV120(settings, *version);
    if (result == AppError::NoError) {
        mouse.refrectSettings(settings);
    }
    return result;
}

void MouseTabDevice::commandDone(AppError result) {
    if (result == AppError::NoError) {
        AppParam::keyboardSettingsChanged = true;
        if (AppParam::mainController) {
            AppParam::mainController->updateKeyboardSettingsChanged();
        }
    } else if (result != AppError::Skipped) {
        reportFailure();
    }
}

void MouseTabDevice::reportFailure() {
    if (AppParam::selectDeviceLocation != 0 && AppParam::mainController) {
        AppParam::mainController->setRerirezedDeviceError(AppParam::selectDeviceLocation);
    }
}

}  // namespace kalvero::q2
