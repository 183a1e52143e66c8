#pragma once

#include <algorithm>
#include <chrono>

#include "platform/core/Clock.h"

namespace kalvero::platform {

// A Qt timer's interval for a wait of `seconds` on the scaled clock: its real
// duration, at least 1 ms (a zero interval would fire on every turn of the loop).
inline std::chrono::milliseconds timerInterval(double seconds) {
    return std::max(std::chrono::milliseconds(1),
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::toReal(seconds)));
}

}  // namespace kalvero::platform
