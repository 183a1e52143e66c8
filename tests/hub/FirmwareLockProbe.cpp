// kalvero-firmware-lock-probe check <location>
//     looks at the firmware lock of the location as KALVERO Q3 Software does and
//     tries to take it as a second hub would; prints "held" and exits 0 when
//     someone holds it and the take was refused, prints "free" and exits 1
//     otherwise.
// kalvero-firmware-lock-probe hold <location>
//     takes the firmware lock, prints "lock: taken" (or "lock: failed") and
//     holds it until its standard input closes.
#include <cstdio>
#include <string>

#include "CommonSource/Device/DeviceLockFirmupdate.h"
#include "platform/core/Clock.h"
#include "support/HoldUntilInputCloses.h"

namespace {

using kalvero::DeviceLockFirmupdate;

int check(std::int64_t location) {
    const bool seen = DeviceLockFirmupdate(location).isLock();
    DeviceLockFirmupdate second(location);
    const bool refused = !second.lock(kalvero::platform::Clock::now());
    std::printf("%s\n", seen && refused ? "held" : "free");
    return seen && refused ? 0 : 1;
}

int hold(std::int64_t location) {
    DeviceLockFirmupdate lock(location);
    const bool taken = lock.lock(kalvero::platform::Clock::now()) && lock.holdsMarker();
    return kalvero::test::holdUntilInputCloses(std::string("lock: ") +
                                               (taken ? "taken" : "failed"));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc == 3 ? argv[1] : "";
    if (command == "check") {
        return check(std::stoll(argv[2]));
    }
    if (command == "hold") {
        return hold(std::stoll(argv[2]));
    }
    std::fprintf(stderr, "usage: kalvero-firmware-lock-probe check|hold <location>\n");
    return 2;
}
