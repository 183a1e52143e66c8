/*
 * Packs the arguments of each mouse setting into data bytes, in the order they are listed, and
 * sends them as one command whose reply carries no data. The public methods only choose the label,
 * the command byte and the argument order; sendSetting does the checking and packing for them. The
 * result of sendWithoutReplyData goes back to the caller unchanged.
 */
#include "CommonSource/Device/KalveroMouse.h"

#include <algorithm>
#include <vector>

namespace kalvero {

AppError KalveroMouse::sendSetting(std::string_view label, std::uint8_t command,
                                   std::initializer_list<std::int64_t> arguments) {
    // The whole list is checked before a byte is packed, since the cast below would wrap silently:
    // {1, 256, 4} would otherwise go out as 1, 0, 4.
    if (std::any_of(arguments.begin(), arguments.end(),
                    [](std::int64_t value) { return value < 0 || value > 255; })) {
        return AppError::BadParam;
    }
    std::vector<std::uint8_t> data;
    for (const std::int64_t value : arguments) {
        data.push_back(static_cast<std::uint8_t>(value));
    }
    return sendWithoutReplyData(label, command, data);
}

AppError KalveroMouse::CMD_SetBtn12Setting(std::int64_t setting) {
    return sendSetting("SetBtn12Setting", CMDC_BTN12SETTING, {setting});
}

AppError KalveroMouse::CMD_SetBtnFuncSetting(std::int64_t BtnNo, std::int64_t FuncSetting) {
    return sendSetting("SetBtnFuncSetting", CMDC_BTNFUNCSETTING, {BtnNo, FuncSetting});
}

AppError KalveroMouse::CMD_SetCustomKeysSetting(std::int64_t BtnNo, std::int64_t Modifier,
                                                std::int64_t KeyCode) {
    // The list order is the wire order: button 3, modifier 2, key code 4 become the data bytes 3,
    // 2, 4.
    return sendSetting("SetCustomKeysSetting", CMDC_SETCUSTOMKEYS, {BtnNo, Modifier, KeyCode});
}

AppError KalveroMouse::CMD_SetLedSetting(std::int64_t Color, std::int64_t Luminance,
                                         std::int64_t IndicatorLed, std::int64_t LogoLed) {
    return sendSetting("SetLedSetting", CMDC_SETLEDSETTING,
                       {Color, Luminance, IndicatorLed, LogoLed});
}

AppError KalveroMouse::CMD_SetSensorDpiSetting(std::int64_t SettingNo, std::int64_t Enabled,
                                               std::int64_t DpiSetting) {
    return sendSetting("SetSensorDpiSetting", CMDC_SETSENSORDPI, {SettingNo, Enabled, DpiSetting});
}

AppError KalveroMouse::CMD_SetSensorLodSetting(std::int64_t LoDSetting) {
    return sendSetting("SetSensorLodSetting", CMDC_SETLIFTOFFDISTANCE, {LoDSetting});
}

}  // namespace kalvero
