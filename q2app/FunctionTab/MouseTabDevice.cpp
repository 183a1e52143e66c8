/*
 * Finds the connected mouse if it is open, reads its settings with the command its firmware
 * supports, and passes command results to the rules in KeyboardTabDevice.
 */
#include "q2app/FunctionTab/MouseTabDevice.h"

#include "q2app/FunctionTab/KeyboardTabDevice.h"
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
    // The entry takes the settings over only after a full success, so a failed read does not
    // overwrite it with the zeroed structure.
    if (result == AppError::NoError) {
        mouse.refrectSettings(settings);
    }
    return result;
}

void MouseTabDevice::commandDone(AppError result) {
    // The keyboard tabs' rules for a command's result hold for the mouse too.
    if (KeyboardTabDevice::succeeded(result)) {
        KeyboardTabDevice::markChanged();
    }
}

void MouseTabDevice::reportFailure() {
    // Error is neither NoError nor Skipped, so this reaches the reporting branch; the false it
    // returns is not needed.
    KeyboardTabDevice::succeeded(AppError::Error);
}

}  // namespace kalvero::q2
