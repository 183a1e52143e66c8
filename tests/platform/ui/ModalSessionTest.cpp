/*
 * Checks how modal runs of a window start, end and nest. A run blocks its caller, so each test
 * first queues its steps on a timer, and the loop inside the run delivers them. The code given to
 * stop comes back from run, and the depth is 0 again once no run is left.
 */
#include <QTimer>
#include <QWidget>
#include <memory>

#include "platform/ui/ModalSession.h"
#include "platform/ui/UiTestSupport.h"

using kalvero::platform::ModalSession;

namespace {

class ModalSessionTest : public ::testing::Test {
  protected:
    void SetUp() override { kalvero::test::uiApplication(); }
};

TEST_F(ModalSessionTest, StopEndsTheRunWithItsCode) {
    QWidget window;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(ModalSession::isRunning(window));
        EXPECT_EQ(ModalSession::current(), &window);
        ModalSession::stop(window, 7);
    });
    EXPECT_EQ(ModalSession::run(window), 7);
    EXPECT_FALSE(ModalSession::isRunning(window));
    EXPECT_EQ(ModalSession::depth(), 0);
    EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
}

// A late stop for the outer dialog must not end the box opened over it: the
// box keeps running until its own stop, then the outer run returns its code.
TEST_F(ModalSessionTest, LateStopOfOuterSessionLeavesTheInnerRunning) {
    QWidget dialog;
    QWidget box;
    int boxResult = -1;
    bool boxStillUpAfterOuterStop = false;
    QTimer::singleShot(0, [&] {
        // Queued before the box runs, because the run below blocks; it fires with both runs
        // active.
        QTimer::singleShot(0, [&] {
            ModalSession::stop(dialog, 5);
            // The pause lets a box wrongly ended by the outer stop show itself before its state is
            // read.
            QTimer::singleShot(10, [&] {
                boxStillUpAfterOuterStop = ModalSession::isRunning(box);
                EXPECT_EQ(ModalSession::current(), &box);
                ModalSession::stop(box, 1);
            });
        });
        boxResult = ModalSession::run(box);
    });
    // The 5 was given first but is returned only after the box has ended with 1.
    EXPECT_EQ(ModalSession::run(dialog), 5);
    EXPECT_TRUE(boxStillUpAfterOuterStop);
    EXPECT_EQ(boxResult, 1);
}

TEST_F(ModalSessionTest, StopForAWindowWithoutSessionDoesNothing) {
    QWidget idle;
    QWidget window;
    QTimer::singleShot(0, [&] {
        ModalSession::stop(idle, 3);
        EXPECT_TRUE(ModalSession::isRunning(window));
        ModalSession::stop(window, 2);
        ModalSession::stop(window, 9);  // a second stop keeps the first code
    });
    EXPECT_EQ(ModalSession::run(window), 2);
}

TEST_F(ModalSessionTest, DestroyedWindowEndsItsRunWithZero) {
    // Held by pointer so that the timer can destroy it during the run.
    auto window = std::make_unique<QWidget>();
    QTimer::singleShot(0, [&] { window.reset(); });
    EXPECT_EQ(ModalSession::run(*window), 0);
    EXPECT_EQ(ModalSession::depth(), 0);
}

}  // namespace
