#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Pump.h"
#include "platform/core/QuitSignals.h"
#include "platform/ui/ModalSession.h"
#include "platform/ui/QuitOnSignal.h"
#include "platform/ui/UiTestSupport.h"

namespace kalvero::platform {
namespace {

// What a modal window does on its own while it is up: a timer that runs
// `pass` every `period` (scaled seconds).
struct Poller {
    std::string name;
    double period;
    std::function<void()> pass;
};

// Waits in slices as a device command waits for its reply.
void waitInSlices(double seconds) {
    const double end = Clock::now() + seconds;
    while (Clock::now() < end) {
        pump(0.01);
    }
}

void PrintTo(const Poller& poller, std::ostream* out) {
    *out << poller.name;
}

const std::vector<Poller> kPollers = {
    // The dialogs' own polling: one pass of pending events every 0.1 s. At
    // the tests' time scale that is every 5 ms, and the quit's 20 ms steps
    // came due inside that pass time after time.
    {"APassOfEvents", 0.1, [] { pump(0.0); }},
    // A window that is nearly always inside a wait, leaving the loop only
    // for a moment between its waits.
    {"WaitsNearlyAlways", 0.0, [] { waitInSlices(0.2); }},
};

// The poller's passes since the signal reached the loop.
constexpr int kPassesAllowed = 10;
// Far past any quit: the quit was held off.
constexpr int kPassesGivingUp = 500;

// Inside a child process: a window run modally under the poller, with the
// programs' quit on a signal installed; SIGTERM comes at the poller's first
// pass. Exit 0: the run ended as Cancel and the quit ran from the main loop
// within kPassesAllowed passes of the poller after the signal; 3: it ran
// later, or the run ended otherwise; 4: the poller gave up waiting for it.
[[noreturn]] void runUnderSigterm(const Poller& poller) {
    int passes = 0;
    int runCode = -1;
    const QuitOnSignal quit([&] {
        const bool fromTheMainLoop = !isMainThreadWaiting() && ModalSession::depth() == 0;
        std::_Exit(fromTheMainLoop && runCode == 0 && passes <= kPassesAllowed ? 0 : 3);
    });
    QWidget window;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::toReal(poller.period)));
    bool signalled = false;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!signalled) {
            signalled = true;
            ::kill(::getpid(), SIGTERM);
        }
        passes += QuitSignals::isQuitting() ? 1 : 0;
        if (passes > kPassesGivingUp) {
            std::_Exit(4);
        }
        poller.pass();
    });
    timer.start();
    runCode = ModalSession::run(window);
    // The poller goes on: the quit must come from the main loop all the same.
    QEventLoop mainLoop;
    mainLoop.exec();
    std::_Exit(4);
}

class QuitOnSignalTest : public ::testing::TestWithParam<Poller> {
  protected:
    void SetUp() override { test::uiApplication(); }
};

// However the window polls, SIGTERM ends its run as Cancel and the quit
// follows within a few of its passes.
TEST_P(QuitOnSignalTest, SigtermEndsTheRunAndQuitsWhateverTheWindowPolls) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runUnderSigterm(GetParam()), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Pollers, QuitOnSignalTest, ::testing::ValuesIn(kPollers),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kalvero::platform
