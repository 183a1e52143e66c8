#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "CommonSource/Device/KalveroDevice.h"

namespace kalvero {

// The mouse: its setting commands. Each sets one group of values in the
// mouse at once; command 0x04 (CMD_RegistSetting) stores them.
//
// Every argument travels as one byte: a value outside 0 to 255 is refused
// with BadParam before anything is sent. Without an open device a command
// sends nothing and returns NoError. Frames carry the report ID of the
// transport (0x12 over Bluetooth, none over USB), like every other command:
// the mouse's USB interface has no numbered reports.
class KalveroMouse : public KalveroDevice {
  public:
    static constexpr std::uint8_t CMDC_GETSETTINGS = 0x05;
    static constexpr std::uint8_t CMDC_BTN12SETTING = 0x10;
    static constexpr std::uint8_t CMDC_BTNFUNCSETTING = 0x11;
    static constexpr std::uint8_t CMDC_SETCUSTOMKEYS = 0x12;
    static constexpr std::uint8_t CMDC_GETCUSTOMMACRO = 0x13;
    static constexpr std::uint8_t CMDC_SETLEDSETTING = 0x30;
    static constexpr std::uint8_t CMDC_SETSENSORDPI = 0x50;
    static constexpr std::uint8_t CMDC_SETLIFTOFFDISTANCE = 0x51;
    // Flag bytes of a four-frame macro transfer.
    static constexpr std::array<std::uint8_t, 4> SRF_MACRO_FLAGS = {0x41, 0x82, 0x83, 0xC4};

    // Buttons 1 and 2 as built (NotChange 0) or swapped (Changed 1).
    virtual AppError CMD_SetBtn12Setting(std::int64_t setting);
    virtual AppError CMD_SetBtnFuncSetting(std::int64_t BtnNo, std::int64_t FuncSetting);
    // Button number (1 to 6, 0 for none), modifier bits, key code.
    virtual AppError CMD_SetCustomKeysSetting(std::int64_t BtnNo, std::int64_t Modifier,
                                              std::int64_t KeyCode);
    virtual AppError CMD_SetLedSetting(std::int64_t Color, std::int64_t Luminance,
                                       std::int64_t IndicatorLed, std::int64_t LogoLed);
    virtual AppError CMD_SetSensorDpiSetting(std::int64_t SettingNo, std::int64_t Enabled,
                                             std::int64_t DpiSetting);
    // The lift-off distance in millimetres (2 or 3).
    virtual AppError CMD_SetSensorLodSetting(std::int64_t LoDSetting);

  private:
    AppError sendSetting(std::string_view label, std::uint8_t command,
                         std::initializer_list<std::int64_t> arguments);
};

}  // namespace kalvero
