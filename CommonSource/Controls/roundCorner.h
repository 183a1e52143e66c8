#pragma once

#include "CommonSource/Controls/Layer.h"

namespace kalvero {

// Which corners of a themed view are rounded.
enum class roundCorner { left, right, top, bottom, all, none };

// The layer corner mask for `corner`; roundCorner::none keeps `current`.
constexpr int cornerMaskOf(roundCorner corner, int current) {
    switch (corner) {
        case roundCorner::left:
            return Layer::kMinXMinYCorner | Layer::kMinXMaxYCorner;
        case roundCorner::right:
            return Layer::kMaxXMinYCorner | Layer::kMaxXMaxYCorner;
        case roundCorner::top:
            return Layer::kMinXMaxYCorner | Layer::kMaxXMaxYCorner;
        case roundCorner::bottom:
            return Layer::kMinXMinYCorner | Layer::kMaxXMinYCorner;
        case roundCorner::all:
            return Layer::kAllCorners;
        case roundCorner::none:
            break;
    }
    return current;
}

}  // namespace kalvero
