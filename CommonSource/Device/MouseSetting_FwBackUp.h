#pragma once

#include <array>
#include <cstdint>

#include "CommonSource/Utility/MouseEnums.h"
#include "CommonSource/XML/UserMProfileFile.h"

namespace kalvero {

// The mouse's settings as last stored in it: what closing the mouse puts back.
class MouseSetting_FwBackUp {
  public:
    std::array<std::uint8_t, 6> buttonSettingList{};
    Indicator indicatorEnable = Indicator::Disable;
    Logo LogoEnable = Logo::Disable;
    LedColor color = LedColor::White;
    eLuminance luminance = eLuminance::Level1;
    std::array<std::uint8_t, 4> dpiSettingEnable{};
    std::array<std::int32_t, 4> dpiSettingValue{};
    DpiSettingNo dpiSelected = DpiSettingNo::Setting1;
    LoD liftOffDistance = LoD::LoD_2mm;
    std::array<UserMProfileFile::CustomKeyEntry, 4> customKeyList{};
};

}  // namespace kalvero
