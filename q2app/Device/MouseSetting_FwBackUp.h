#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "CommonSource/Utility/MacroParam.h"
#include "CommonSource/XML/UserMProfileFile.h"
#include "q2app/Utility/Q2Enums.h"

namespace kalvero::q2 {

// A snapshot of the mouse's settings as last loaded from it or saved in it:
// what letting go of a still attached mouse puts back. Both button surfaces,
// the LED with its idle colours, the macros by the index each was read from
// (a macro that failed to read has no entry, and its slot is left alone).
class MouseSetting_FwBackUp {
  public:
    using CustomKeys = std::array<kalvero::UserMProfileFile::CustomKeyEntry, 4>;

    std::array<std::array<std::uint8_t, 6>, 2> buttonSettingList{};
    Indicator indicatorEnable = Indicator::Disable;
    Logo LogoEnable = Logo::Disable;
    LedColor color = LedColor::White;
    eLuminance luminance = eLuminance::Level1;
    std::array<std::uint8_t, 4> dpiSettingEnable{};
    std::array<std::int32_t, 4> dpiSettingValue{};
    DpiSettingNo dpiSelected = DpiSettingNo::Setting1;
    LoD liftOffDistance = LoD::LoD_2mm;
    std::array<CustomKeys, 2> customKeyList{};
    bool support_NewFunction = false;
    // False for the model without a report-rate setting ("X04U…").
    bool support_PollSelector = false;
    MouseMapSurface mapSurface = MouseMapSurface::A_Surface;
    bool macroEnable = false;
    std::map<int, MacroParam> macroParam;  // by macro index
    LedColor colorIndicatorA = LedColor::White;
    LedColor colorIndicatorB = LedColor::White;
    int ledIdleShiftTimeSec = 0;
    LedColor colorIdle = LedColor::White;
    ReportDiscriptor reportDiscriptor = ReportDiscriptor::Fps_1kHz;
};

}  // namespace kalvero::q2
