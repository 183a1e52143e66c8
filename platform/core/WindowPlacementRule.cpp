/*
 * Shifts a stored rectangle back towards the visible frame, working out x and y separately by the
 * same arithmetic.
 */
#include "platform/core/WindowPlacementRule.h"

#include <algorithm>

namespace kalvero::platform {

namespace {

double clampAxis(double origin, double size, double visibleOrigin, double visibleSize) {
    const double overflow = std::max(0.0, origin + size - (visibleOrigin + visibleSize));
    // With a visible span of 0 to 1000, origin 900 and size 300 overflow by 200 and give 700; size
    // 1200 would give -200, which becomes 0.
    return std::max(visibleOrigin, origin - overflow);
}

}  // namespace

platform::Rect WindowPlacementRule::clamp(const platform::Rect& stored,
                                          const platform::Rect& visible) {
    platform::Rect placed = stored;
    placed.origin.x =
        clampAxis(stored.origin.x, stored.size.width, visible.origin.x, visible.size.width);
    placed.origin.y =
        clampAxis(stored.origin.y, stored.size.height, visible.origin.y, visible.size.height);
    return placed;
}

}  // namespace kalvero::platform
