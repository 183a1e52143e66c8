#pragma once

#include "platform/core/Geometry.h"

namespace kalvero::platform {

// Where the main window goes at start: its stored rectangle, moved (never
// resized) so that it lies inside the screen's visible frame where it fits.
class WindowPlacementRule {
  public:
    WindowPlacementRule() = delete;
    // For each axis: the part lying beyond the visible frame's far edge moves
    // the origin back, but never before the visible frame's origin.
    static platform::Rect clamp(const platform::Rect& stored, const platform::Rect& visible);
};

}  // namespace kalvero::platform
