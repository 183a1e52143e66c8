#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/core/Clock.h"
#include "platform/core/Pump.h"
#include "platform/core/TimerInterval.h"
#include "support/TestApplication.h"

namespace kalvero::test {

// How long a wait may last: until `seconds` of scaled time have passed and,
// for a loaded machine, at least `realTime` of real time.
struct WaitBound {
    double seconds = 0;
    std::chrono::milliseconds realTime{0};
};

// What each round of a wait runs: the main loop (timers, posted calls, device
// and socket events; on another thread, a sleep that wakePumps() ends), for a
// window's test also the input it posted, or only a pause of 50 ms of real
// time, for a check that costs (it starts an outside tool, reads a process
// table) and needs nothing of this process's main loop.
enum class Rounds { MainLoop, WithInput, Paced };

// Bounds in real time only, generous for a loaded machine, of waits for what
// must happen: a dialog's window shown, active or its run ended; a window's
// answer to input made through the window system.
inline constexpr WaitBound kDialogWait{0, std::chrono::seconds(10)};
inline constexpr WaitBound kInputWait{0, std::chrono::seconds(30)};

// Runs rounds until `done` holds or the bound has passed; whether `done`
// held. A wait ends as soon as what it waits for happens. `done` is asked
// once before each round and once after the last, so it may note what it saw.
template <typename Done>
bool pumpUntil(Done done, WaitBound bound, Rounds rounds = Rounds::MainLoop) {
    const double end = platform::Clock::now() + bound.seconds;
    const auto realEnd = std::chrono::steady_clock::now() + bound.realTime;
    for (;;) {
        if (done()) {
            return true;
        }
        if (platform::Clock::now() >= end && std::chrono::steady_clock::now() >= realEnd) {
            return false;
        }
        switch (rounds) {
            case Rounds::WithInput:
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                platform::pump(0.05);
                break;
            case Rounds::MainLoop:
                platform::pump(0.1);
                break;
            case Rounds::Paced:
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                break;
        }
    }
}

// The same within `seconds` of scaled time.
template <typename Done>
bool pumpUntil(Done done, double seconds, Rounds rounds = Rounds::MainLoop) {
    return pumpUntil(done, WaitBound{seconds}, rounds);
}

// Waits until a call posted to the main loop now has run: everything posted
// before it (a plug event, a zero timer, a queued delivery) has run too.
inline bool pumpPastQueue(WaitBound bound = {20.0, std::chrono::seconds(30)},
                          Rounds rounds = Rounds::MainLoop) {
    const auto passed = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [passed] { *passed = true; }, Qt::QueuedConnection);
    return pumpUntil([&] { return *passed; }, bound, rounds);
}

// A timer of `seconds` of scaled time, started when made. Once it has fired,
// every timer that was due before it has fired too: a shorter one started
// before it, and a repeating one whose period is shorter. Made before an
// action, it marks a point that comes after a poll's next turn but before a
// longer delay the action starts.
class TimerMark {
  public:
    explicit TimerMark(double seconds) {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { fired_ = true; });
        timer_.start(platform::timerInterval(seconds));
    }
    bool fired() const { return fired_; }

  private:
    QTimer timer_;
    bool fired_ = false;
};

// Waits until a timer started now for `seconds` of scaled time has fired.
inline bool pumpPastTimer(double seconds, WaitBound bound = {20.0, std::chrono::seconds(30)},
                          Rounds rounds = Rounds::MainLoop) {
    const TimerMark mark(seconds);
    return pumpUntil([&mark] { return mark.fired(); }, bound, rounds);
}

// A test suite whose tests run on a Qt application's main loop, as the
// programs do: callbacks posted to the main thread arrive while the test pumps.
class QtMainLoop : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { coreApplication(); }
};

}  // namespace kalvero::test
