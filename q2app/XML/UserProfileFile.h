#pragma once

#include <string>
#include <vector>

#include "q2app/Utility/Q2Enums.h"

namespace kalvero::q2 {

// A keyboard user profile (.prf) of an older keyboard: which setting groups it
// carries, the APC and LED settings and, per key, its level, lock and colours.
// Colours are texts of eight hex digits (AARRGGBB); an empty text is a fully
// transparent colour.
class UserProfileFile {
  public:
    class KeytopEntry {
      public:
        KeytopEntryType type = KeytopEntryType::Button;
        std::string name;
        int code = 0;
        ApcLevel apcLevel = ApcLevel::None;
        std::vector<std::string> userColor;
        KeytopLock keytopLock = KeytopLock::Unlock;
    };

    std::string description;  // neither written nor read
    std::string type;
    std::string name;
    std::string comment;
    AppKeyboardType keyboardType = AppKeyboardType::None;
    bool apcFunctionEnable = false;
    bool ledFunctionEnable = false;
    bool ledBrightnessEnable = false;
    bool keyLockFunctionEnable = false;
    FunctionItem apcFunction = FunctionItem::None;
    ApcLevel apcLevel = ApcLevel::None;
    LedBrightness ledBrightness = LedBrightness::Level0;
    FunctionItem ledFunction = FunctionItem::Init;
    ColorSelect ledUserColorLedSelect = ColorSelect::None;
    ColorSelect ledPressedKeyLightingLedSelect = ColorSelect::None;
    std::string ledPressedKeyLightingColor;
    ColorSelect ledPressedKeyLightingWithBLLedSelect = ColorSelect::None;
    std::string ledPressedKeyLightingWithBLColor;
    ColorSelect ledShootingStarLedSelect = ColorSelect::None;
    LedInterval ledShootingStarInterval = LedInterval::Level0;
    std::string ledShootingStarColor;
    KeyLockFunction keyLock = KeyLockFunction::Disable;
    std::vector<KeytopEntry> keytopList;
};

}  // namespace kalvero::q2
