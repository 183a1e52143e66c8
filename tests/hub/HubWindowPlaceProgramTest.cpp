// The hub's main window on a private X server under a window manager
// (openbox): it first opens in the middle of the screen. In full screen and
// maximised, a drag by its body or from where its edge lies leaves it where
// the window system holds it, in its state, with the frame it had before
// kept and its header true to its state.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <filesystem>
#include <memory>
#include <string>

#include "devsim/ServerProcess.h"
#include "hub/HubOnScreen.h"
#include "platform/core/Folders.h"
#include "support/MainWindowPlace.h"
#include "support/ProgramDisplay.h"
#include "support/ProgramLaunch.h"
#include "support/WindowManager.h"

namespace kalvero {
namespace {

using test::HubOnScreen;

class WindowPlace : public ::testing::Test {
  protected:
    // No window placement kept from another test.
    void SetUp() override {
        std::filesystem::remove_all(*platform::Folders::sharedFolder());
        server_ = test::startSimulator("keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05\n");
        ASSERT_TRUE(server_->running());
        hub_ = test::launchProgram(test::env("KALVERO_HUB_PROGRAM"), server_->socketPath(),
                                   test::env("KALVERO_RESOURCES"),
                                   [this](QProcessEnvironment& e) { display_.addTo(e); });
        window_ = display_.waitForWindows(hub_->processId(), 1);
        ASSERT_FALSE(window_.empty());
    }

    void TearDown() override {
        if (hub_ && hub_->state() != QProcess::NotRunning) {
            test::endBySignal(*hub_, SIGTERM);
        }
    }

    test::ProgramDisplay display_;
    test::WindowManager manager_{display_};
    test::DragInPlace drags_{display_, manager_,
                             {.opened = {1000, 680},
                              .body = HubOnScreen::kBody,
                              .header = {&HubOnScreen::closeButton, HubOnScreen::kHeaderButtonStep}}};
    std::unique_ptr<devsim::ServerProcess> server_;
    std::unique_ptr<QProcess> hub_;
    std::string window_;
};

TEST_F(WindowPlace, TheFirstStartOpensTheWindowInTheMiddleOfTheScreen) {
    EXPECT_TRUE(test::opensInTheMiddle(display_, window_, {1000, 680}));
}

TEST_F(WindowPlace, ADragLeavesTheFullScreenWindowInFullScreen) {
    drags_.checkFullScreen(window_);
}

TEST_F(WindowPlace, ADragLeavesTheMaximisedWindowMaximised) {
    drags_.checkMaximised(window_);
}

}  // namespace
}  // namespace kalvero
