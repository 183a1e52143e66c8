#include "CommonSource/Device/DeviceWait.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/core/Clock.h"
#include "platform/core/MainThread.h"
#include "platform/core/Pump.h"

namespace kalvero {
namespace {

struct Waiters {
    std::mutex mutex;
    std::condition_variable changed;
    // How many waits the main thread is in; notify() then posts an empty call
    // to its loop, which makes the current slice return at once.
    std::atomic<int> mainWaiting{0};
};

Waiters& waiters() {
    static Waiters instance;
    return instance;
}

bool untilOnMain(const std::function<bool()>& done, double seconds, double slice) {
    Waiters& w = waiters();
    ++w.mainWaiting;
    const double deadline = platform::Clock::now() + seconds;
    bool reached = false;
    for (;;) {
        {
            std::lock_guard lock(w.mutex);
            reached = done();
        }
        const double rest = deadline - platform::Clock::now();
        if (reached || rest <= 0.0) {
            break;
        }
        platform::pump(std::min(slice, rest));
    }
    --w.mainWaiting;
    return reached;
}

bool untilElsewhere(const std::function<bool()>& done, double seconds, double slice) {
    Waiters& w = waiters();
    const double deadline = platform::Clock::now() + seconds;
    std::unique_lock lock(w.mutex);
    for (;;) {
        if (done()) {
            return true;
        }
        const double rest = deadline - platform::Clock::now();
        if (rest <= 0.0) {
            return false;
        }
        w.changed.wait_for(lock, platform::Clock::toReal(std::min(slice, rest)));
    }
}

}  // namespace

bool DeviceWait::until(const std::function<bool()>& done, double seconds, double slice) {
    if (platform::isMainThread()) {
        return untilOnMain(done, seconds, slice);
    }
    return untilElsewhere(done, seconds, slice);
}

void DeviceWait::notify() {
    Waiters& w = waiters();
    {
        // Taking the mutex orders this wake after a waiter's test of its condition.
        std::lock_guard lock(w.mutex);
    }
    w.changed.notify_all();
    if (w.mainWaiting.load() > 0) {
        platform::runOnMain([] {});
    }
}

}  // namespace kalvero
