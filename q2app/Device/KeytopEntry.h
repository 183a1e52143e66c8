#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "q2app/Utility/Q2Enums.h"

namespace kalvero::q2 {

// One key or indicator LED of an older keyboard: its outlines in picture
// coordinates (origin at the bottom left) and what the keyboard holds for it.
class KeytopEntry {
  public:
    KeytopEntryType type = KeytopEntryType::Button;
    std::string name;
    // Index into the keyboard's 128-entry per-key lists; 255 for a key without one.
    int code = 0;
    int group = 0;
    std::vector<platform::Rect> keytop;
    std::vector<platform::Rect> frame;
    platform::Rect ledFrame;
    ApcLevel apcLevel = ApcLevel::None;
    KeytopLock lock = KeytopLock::Unlock;
    std::vector<platform::Color> userColor{platform::Color{0, 0, 0, 1}};
    bool select = false;
    bool press = false;
    platform::Color color;
};

}  // namespace kalvero::q2
