/*
 * Spaces commands by comparing the clock with the moment of arming, so time spent on other work
 * already counts towards the wait.
 */
#include "CommonSource/Utility/SmartWait.h"

#include "platform/core/Clock.h"

namespace kalvero {

void SmartWait::Reset() {
    *this = SmartWait{};
}

void SmartWait::Set(double seconds) {
    waitCount = seconds;
    start = platform::Clock::now();
}

double SmartWait::remaining() const {
    // Armed with 0.5 and asked 0.2 seconds later, this gives 0.3.
    return waitCount - (platform::Clock::now() - start);
}

void SmartWait::Wait() const {
    const double rest = remaining();
    if (rest > 0.0) {
        platform::Clock::sleep(rest);
    }
}

}  // namespace kalvero
