/*
 * Holds the data of one mouse profile as plain public values: single settings plus three lists of
 * small entry records. UserMProfileXML fills it element by element, so the initial values are what
 * remains when a document lacks an element.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CommonSource/Utility/MouseEnums.h"

namespace kalvero {

// A mouse user profile (.mprf) in the reduced form this code base reads.
class UserMProfileFile {
  public:
    class ButtonSetting {
      public:
        std::string name;
        ButtonNo code = ButtonNo::None;
        ButtonAssignCode data = ButtonAssignCode::None;
        std::string description() const;
    };

    class DpiSetting {
      public:
        DpiSettingNo setting = DpiSettingNo::Setting1;
        std::uint8_t enable = 0;
        std::int32_t value = 0;
        std::string description() const;
    };

    // The key combination a mouse button sends.
    class CustomKeyEntry {
      public:
        ButtonNo code = ButtonNo::None;
        std::uint8_t modifier = 0;
        std::uint8_t keyCode = 0;
        std::string description() const;
    };

    std::string type;
    std::string name;
    std::string comment;
    // Entries stand in document order and duplicates are kept; nothing here ties an entry's
    // position to its code.
    std::vector<ButtonSetting> buttonList;
    std::int8_t indicatorEnable = 0;
    std::int8_t logoEnable = 0;
    LedColor color = LedColor::Off;
    eLuminance luminance = eLuminance::Level1;
    std::vector<DpiSetting> dpiSettings;
    DpiSettingNo dpiSelected = DpiSettingNo::Setting1;
    // The reader stores LoD_2mm for any text other than "LoD_3mm".
    LoD liftOffDistance = LoD::LoD_2mm;
    std::vector<CustomKeyEntry> customKeyList;

    std::string description() const;
};

}  // namespace kalvero
