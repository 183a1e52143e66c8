#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"

namespace kalvero {

// A saved window placement. Only normalPosition (the main window's frame) is
// used; the other fields are carried through the settings files unchanged.
struct WINDOWPLACEMENT {
    std::int64_t length = 0;
    std::int64_t flags = 0;
    std::int64_t showCmd = 0;
    platform::Point minPosition;
    platform::Point maxPosition;
    platform::Rect normalPosition;
    friend bool operator==(const WINDOWPLACEMENT&, const WINDOWPLACEMENT&) = default;
};

}  // namespace kalvero
