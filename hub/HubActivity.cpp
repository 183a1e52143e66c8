/*
 * Counts the waits in progress in one depth counter that each Busy raises and lowers, so nested
 * waits stay busy until the outermost one ends, and turns the main loop for a given time.
 */
#include "hub/HubActivity.h"

#include "platform/core/Clock.h"
#include "platform/core/Pump.h"
#include "platform/core/QuitSignals.h"

namespace kalvero::hub {

namespace {

// Main thread only.
int busyDepth = 0;

}  // namespace

HubActivity::Busy::Busy() {
    ++busyDepth;
}

HubActivity::Busy::~Busy() {
    --busyDepth;
}

bool HubActivity::isBusy() {
    return busyDepth > 0;
}

void HubActivity::wait(double seconds) {
    const double end = platform::Clock::now() + seconds;
    for (double now = platform::Clock::now(); now < end && !platform::QuitSignals::endsWaits();
         now = platform::Clock::now()) {
        platform::pump(end - now);
    }
}

}  // namespace kalvero::hub
