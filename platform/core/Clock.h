#pragma once

#include <chrono>

namespace kalvero::platform {

// Time of the waits the programs make (reply waits, lock passes, firmware
// reboots). A time scale below 1 (KALVERO_TIME_SCALE, or setTimeScale in
// tests) makes every wait shorter by that factor, and now() runs faster by the
// same factor, so code that measures its own waits sees consistent seconds.
class Clock {
  public:
    // Seconds since an arbitrary start, monotonic, in scaled time.
    static double now();
    static double timeScale();
    static void setTimeScale(double scale);
    // The real duration that a wait of `seconds` lasts.
    static std::chrono::nanoseconds toReal(double seconds);
    // Blocks the calling thread for `seconds` of scaled time.
    static void sleep(double seconds);
};

}  // namespace kalvero::platform
