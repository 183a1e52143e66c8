#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CommonSource/Utility/MacroParam.h"
#include "CommonSource/XML/UserMProfileFile.h"
#include "q2app/Utility/Q2Enums.h"

namespace kalvero::q2 {

// A mouse user profile (.mprf) in full: both button surfaces, the custom keys,
// the LED and DPI settings and the four macros. A profile of the older kind
// lacks the elements from "Support_NewFunction" on and reads with the start
// values below.
class UserMProfileFile {
  public:
    // One button: its name in the definition, which button it is, its function.
    class ButtonSetting {
      public:
        std::string name;
        ButtonNo code = ButtonNo::None;
        ButtonAssignCode data = ButtonAssignCode::None;
        bool operator==(const ButtonSetting&) const = default;
    };
    using DpiSetting = kalvero::UserMProfileFile::DpiSetting;
    using CustomKeyEntry = kalvero::UserMProfileFile::CustomKeyEntry;
    using MacroParam = kalvero::MacroParam;

    std::string type;
    std::string name;
    std::string comment;
    std::vector<ButtonSetting> buttonList;
    std::vector<ButtonSetting> buttonListB;
    std::int8_t indicatorEnable = 0;
    std::int8_t logoEnable = 0;
    LedColor color = LedColor::Off;
    eLuminance luminance = eLuminance::Level1;
    std::vector<DpiSetting> dpiSettings;
    DpiSettingNo dpiSelected = DpiSettingNo::Setting1;
    LoD liftOffDistance = LoD::LoD_2mm;
    std::vector<CustomKeyEntry> customKeyList;
    std::vector<CustomKeyEntry> customKeyListB;
    bool support_NewFunction = false;
    MouseMapSurface mapSurface = MouseMapSurface::A_Surface;
    bool macroEnable = false;
    // The position in the list is the macro's slot on the mouse (0 … 3).
    std::vector<MacroParam> macroParam;
    LedColor colorIndicatorA = LedColor::White;
    LedColor colorIndicatorB = LedColor::White;
    int ledIdleShiftTimeSec = 0;
    LedColor colorIdle = LedColor::White;
};

}  // namespace kalvero::q2
