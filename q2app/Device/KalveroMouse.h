#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "q2app/Device/KalveroDevice.h"

namespace kalvero::q2 {

// The mouse's own commands: the read of its whole settings block (older and
// newer firmware), one write per setting, and its four macros. Each data
// argument travels as one byte; a value outside 0 … 255 is refused with
// BadParam and nothing is sent. Without an open device nothing is sent and
// the result is NoError (reads clear their outputs first). A read that was
// skipped (Skipped) leaves its outputs as they were.
class KalveroMouse : public KalveroDevice {
  public:
    static constexpr std::uint8_t CMDC_GETSETTINGS = 0x05;
    static constexpr std::uint8_t CMDC_GETSETTINGS_V130 = 0x06;
    static constexpr std::uint8_t CMDC_BTN12SETTING = 0x10;
    static constexpr std::uint8_t CMDC_BTNFUNCSETTING = 0x11;
    static constexpr std::uint8_t CMDC_SETCUSTOMKEYS = 0x12;
    static constexpr std::uint8_t CMDC_SETLEDSETTING = 0x30;
    static constexpr std::uint8_t CMDC_SETLEDSETTING_V130 = 0x31;
    static constexpr std::uint8_t CMDC_SETSENSORDPI = 0x50;
    static constexpr std::uint8_t CMDC_SETLIFTOFFDISTANCE = 0x51;
    static constexpr std::uint8_t CMDC_GET_MACRO_NAME = 0x07;
    static constexpr std::uint8_t CMDC_GET_MACRO_ARRAY = 0x08;
    static constexpr std::uint8_t CMDC_SET_AB_SURFACE = 0x13;
    static constexpr std::uint8_t CMDC_SET_MACRO_ENABLE = 0x20;
    static constexpr std::uint8_t CMDC_SET_MACRO_NAME = 0x21;
    static constexpr std::uint8_t CMDC_SET_MACRO_ARRAY = 0x22;
    static constexpr std::uint8_t CMDC_SET_POOL_TIME = 0x52;

    // Words of one macro, and of each of the two frames that carry them.
    static constexpr std::size_t kMacroWords = 48;
    static constexpr std::size_t kMacroPartWords = 24;
    // Bytes of a macro name on the wire.
    static constexpr std::size_t kMacroNameBytes = 16;

    // The mouse's settings as both block reads hand them on (see
    // MouseEntry::refrectSettings for the meaning of each byte).
    using KmSettings = std::array<std::uint8_t, 49>;

    KalveroMouse() = default;

    // 0x05: clears bytes 0 … 28 and fills 0 … 20, and 21 … 28 (the surface A
    // custom keys, beyond the reply's stated length) unless the firmware's
    // part after the first "." sorts before "10".
    AppError CMD_GetMouseSettingsV120(KmSettings& settings, const std::string& inFirmwareVersion);
    // 0x06: clears and fills all 49 bytes (the idle time and colour crossed).
    AppError CMD_GetMouseSettingsV130(KmSettings& settings, const std::string& inFirmwareVersion);
    AppError CMD_SetBtn12Setting(int setting);
    AppError CMD_SetBtnFuncSetting(int BtnNo, int FuncSetting);
    AppError CMD_SetCustomKeysSetting(int BtnNo, int Modifier, int KeyCode);
    AppError CMD_SetABSurface(int AB_Surface);
    AppError CMD_SetLedSettingV120(int Color, int Luminance, int IndicatorLed, int LogoLed);
    // Eight data bytes after a length byte of 4; the idle colour goes before
    // the idle time, as the mouse takes them.
    AppError CMD_SetLedSettingV130(int Color, int Luminance, int IndicatorLedSwitch,
                                   int LogoLedSwitch, int IndicatorLedColorA,
                                   int IndicatorLedColorB, int IdleShiftTimeSec, int IdleLedColor);
    AppError CMD_SetSensorDpiSetting(int SettingNo, int Enabled, int DpiSetting);
    AppError CMD_SetSensorLodSetting(int LoDSetting);
    AppError CMD_SetPoolTime(int poolTime);

    // Macros, index 0 … 3.
    AppError CMD_GetMacroName(int macroIndex, std::string& macroName);
    // Both frames are always sent; a part whose frame failed stays zero and
    // the first failure is the result, so a half-read macro never passes for read.
    AppError CMD_GetMacroArray(int macroIndex, std::vector<std::uint16_t>& macroArray);
    AppError CMD_SetMacroEnable(bool macroEnable);
    // At most 16 characters of 7-bit ASCII are sent; another name is BadParam.
    AppError CMD_SetMacroName(int macroIndex, const std::string& macroName);
    // At least 24 words (BadParam otherwise); both frames are sent and the
    // first failure is the result.
    AppError CMD_SetMacroArray(int macroIndex, const std::vector<std::uint16_t>& macroArray);

  private:
    // A single-frame write of `data`, each value one byte.
    AppError write(std::string_view label, std::uint8_t command, std::vector<int> data,
                   std::uint8_t lengthByte);
    AppError write(std::string_view label, std::uint8_t command, std::vector<int> data);
};

}  // namespace kalvero::q2
