/*
 * Narrows the shared device to a keyboard and turns command results into main window updates;
 * callers test succeeded first and call markChanged only after a change by the user.
 */
#include "q2app/FunctionTab/KeyboardTabDevice.h"

#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {

std::shared_ptr<KeyboardEntry> KeyboardTabDevice::keyboard() {
    return std::dynamic_pointer_cast<KeyboardEntry>(AppParam::device());
}

void KeyboardTabDevice::markChanged() {
    AppParam::keyboardSettingsChanged = true;
    if (AppParam::mainController != nullptr) {
        AppParam::mainController->updateKeyboardSettingsChanged();
    }
}

bool KeyboardTabDevice::succeeded(AppError result) {
    if (result == AppError::NoError) {
        return true;
    }
    // A location of 0 names no device, so nothing is reported then.
    if (result != AppError::Skipped && AppParam::selectDeviceLocation != 0 &&
        AppParam::mainController != nullptr) {
        AppParam::mainController->setRerirezedDeviceError(AppParam::selectDeviceLocation);
    }
    return false;
}

}  // namespace kalvero::q2
