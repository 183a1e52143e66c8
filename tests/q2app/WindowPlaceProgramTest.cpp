// kalvero-q2's main window on a private X server under a window manager
// (openbox): it first opens in the middle of the screen.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <filesystem>
#include <memory>
#include <string>

#include "devsim/ServerProcess.h"
#include "platform/core/Folders.h"
#include "q2app/MainWindow/MainWindow.h"
#include "support/MainWindowPlace.h"
#include "support/ProgramDisplay.h"
#include "support/ProgramLaunch.h"
#include "support/WindowManager.h"

namespace kalvero {
namespace {

TEST(WindowPlace, TheFirstStartOpensTheWindowInTheMiddleOfTheScreen) {
    // No window placement kept from another test.
    std::filesystem::remove_all(*platform::Folders::olderProgramFolder());
    const auto server =
        test::startSimulator("keyboard-q2 TX1234AB 0x01400000 usb 12.10 product=0x0250\n");
    ASSERT_TRUE(server->running());
    test::ProgramDisplay display;
    test::WindowManager manager(display);
    const auto program = test::launchProgram(
        test::env("KALVERO_Q2_BIN"), server->socketPath(), test::env("KALVERO_RESOURCES"),
        [&display](QProcessEnvironment& e) { display.addTo(e); });
    const std::string window = display.waitForWindows(program->processId(), 1);
    ASSERT_FALSE(window.empty());
    EXPECT_TRUE(test::opensInTheMiddle(display, window,
                                       {q2::MainWindow::kWidth, q2::MainWindow::kHeight}));
    test::endBySignal(*program, SIGTERM);
}

}  // namespace
}  // namespace kalvero
