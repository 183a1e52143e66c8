#pragma once

#include <functional>

namespace kalvero {

// How device code waits for something another thread makes true (a reply, a
// lock coming free): in short slices of scaled time, re-testing the condition
// after each. On the main thread every slice keeps the event loop turning; on
// any other thread the wait sleeps until notify() or the slice ends, so it
// never depends on the main thread being free.
class DeviceWait {
  public:
    static constexpr double kSlice = 0.01;

    // True as soon as `done` holds, false once `seconds` have passed without it.
    // `done` is evaluated under the waiters' mutex: it must not call notify().
    static bool until(const std::function<bool()>& done, double seconds, double slice = kSlice);

    // Wakes every waiter to re-test its condition. Call it after making a
    // condition true, from any thread.
    static void notify();
};

}  // namespace kalvero
