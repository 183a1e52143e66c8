// kalvero-q3's main window on a private X server under a window manager
// (openbox): it first opens in the middle of the screen. In full screen and
// maximised, a drag by its body or from where its edge lies leaves it where
// the window system holds it, in its state, with the frame it had before
// kept and its header true to its state.
#include <gtest/gtest.h>

#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <filesystem>
#include <memory>
#include <string>

#include "devsim/ServerProcess.h"
#include "platform/core/Folders.h"
#include "q3app/MainWindowMetrics.h"
#include "support/MainWindowPlace.h"
#include "support/ProgramDisplay.h"
#include "support/ProgramLaunch.h"
#include "support/WindowManager.h"

namespace kalvero {
namespace {

using M = q3::MainWindowMetrics;

// Where the header draws its close button at a window width.
QRect closeButtonFrame(int width) {
    return {width - 16 - M::kHeaderButton, (M::kHeaderHeight - M::kHeaderButton) / 2,
            M::kHeaderButton, M::kHeaderButton};
}

class WindowPlace : public ::testing::Test {
  protected:
    // No window placement kept from another test.
    void SetUp() override {
        std::filesystem::remove_all(*platform::Folders::sharedFolder());
        server_ = test::startSimulator("keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05\n");
        ASSERT_TRUE(server_->running());
        program_ = test::launchProgram(test::env("KALVERO_Q3_BIN"), server_->socketPath(),
                                       test::env("KALVERO_RESOURCES"),
                                       [this](QProcessEnvironment& e) { display_.addTo(e); });
        window_ = display_.waitForWindows(program_->processId(), 1);
        ASSERT_FALSE(window_.empty());
    }

    void TearDown() override {
        if (program_->state() != QProcess::NotRunning) {
            test::endBySignal(*program_, SIGTERM);
        }
    }

    test::ProgramDisplay display_;
    test::WindowManager manager_{display_};
    test::DragInPlace drags_{display_, manager_,
                             {.opened = M::kDefaultSize,
                              // Between the side menu and the panel strip.
                              .body = {130, 490},
                              .header = {&closeButtonFrame, M::kHeaderButton + M::kHeaderButtonGap},
                              .hasMore = true}};
    std::unique_ptr<devsim::ServerProcess> server_;
    std::unique_ptr<QProcess> program_;
    std::string window_;
};

TEST_F(WindowPlace, TheFirstStartOpensTheWindowInTheMiddleOfTheScreen) {
    EXPECT_TRUE(test::opensInTheMiddle(display_, window_, M::kDefaultSize));
}

TEST_F(WindowPlace, ADragLeavesTheFullScreenWindowInFullScreen) {
    drags_.checkFullScreen(window_);
}

TEST_F(WindowPlace, ADragLeavesTheMaximisedWindowMaximised) {
    drags_.checkMaximised(window_);
}

}  // namespace
}  // namespace kalvero
