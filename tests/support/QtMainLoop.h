#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>

#include "platform/core/Clock.h"
#include "platform/core/Pump.h"
#include "support/TestApplication.h"

namespace kalvero::test {

// How long a wait may last: until `seconds` of scaled time have passed and,
// for a loaded machine, at least `realTime` of real time.
struct WaitBound {
    double seconds = 0;
    std::chrono::milliseconds realTime{0};
};

// What each round of a wait runs: the main loop (timers, posted calls, device
// and socket events), or for a window's test also the input it posted.
enum class Rounds { MainLoop, WithInput };

// Runs rounds of the main loop until `done` holds or the bound has passed;
// whether `done` holds. A wait ends as soon as what it waits for happens.
template <typename Done>
bool pumpUntil(Done done, WaitBound bound, Rounds rounds = Rounds::MainLoop) {
    const double end = platform::Clock::now() + bound.seconds;
    const auto realEnd = std::chrono::steady_clock::now() + bound.realTime;
    while (!done() &&
           (platform::Clock::now() < end || std::chrono::steady_clock::now() < realEnd)) {
        if (rounds == Rounds::WithInput) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            platform::pump(0.05);
        } else {
            platform::pump(0.1);
        }
    }
    return done();
}

// The same within `seconds` of scaled time.
template <typename Done>
bool pumpUntil(Done done, double seconds, Rounds rounds = Rounds::MainLoop) {
    return pumpUntil(done, WaitBound{seconds}, rounds);
}

// Runs the main loop for `seconds` of scaled time.
inline void pumpFor(double seconds, Rounds rounds = Rounds::MainLoop) {
    pumpUntil([] { return false; }, seconds, rounds);
}

// A test suite whose tests run on a Qt application's main loop, as the
// programs do: callbacks posted to the main thread arrive while the test pumps.
class QtMainLoop : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { coreApplication(); }
};

}  // namespace kalvero::test
