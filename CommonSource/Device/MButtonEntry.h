#pragma once

#include <cstdint>
#include <string>

#include "CommonSource/Utility/MouseEnums.h"
#include "platform/core/Geometry.h"

namespace kalvero {

// One button of a mouse picture: its label, number, margin and alignment.
class MButtonEntry {
  public:
    std::string name;
    ButtonNo code = ButtonNo::None;
    platform::Rect margin;
    std::int32_t align = 0;
};

}  // namespace kalvero
