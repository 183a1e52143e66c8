#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "CommonSource/Utility/KeyboardEnums.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"

namespace kalvero {

// One key or indicator LED of a newer keyboard, as its definition gives it and
// as the last load of the keyboard's settings filled it.
class KeytopEntryQ3 {
  public:
    KeytopEntryType type = KeytopEntryType::Button;
    std::string name;
    int code = 0;  // key number, from 1; a key's slot in the per-key tables is code - 1
    int group = 0;
    std::vector<platform::Rect> keytop;
    std::vector<platform::Rect> frame;
    platform::Rect ledFrame;
    std::array<ApcLevel, 4> apcLevel{ApcLevel::None, ApcLevel::None, ApcLevel::None,
                                     ApcLevel::None};
    KeytopLock lock = KeytopLock::Unlock;
    std::vector<platform::Color> userColor{platform::Color{0, 0, 0, 1}};
    bool select = false;
    bool press = false;
    platform::Color color;
    // [[A normal, A function], [B normal, B function]]
    std::array<std::array<std::uint16_t, 2>, 2> keycode{};
    bool isStatusEnable = false;

    KeytopEntryQ3() = default;
    KeytopEntryQ3(KeytopEntryType type, std::string name, int code, int group,
                  std::vector<platform::Rect> keytopMatrix, std::vector<platform::Rect> frameMatrix,
                  platform::Rect ledFrame);

    // The key's slot in the 128-entry per-key tables (APC sets, keymaps,
    // counters), or -1 when its number addresses none (indicator LEDs use 0).
    int tableIndex() const;
};

}  // namespace kalvero
