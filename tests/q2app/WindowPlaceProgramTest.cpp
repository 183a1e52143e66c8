// kalvero-q2's main window on a private X server under a window manager
// (openbox): it first opens in the middle of the screen.
#include <gtest/gtest.h>

#include "q2app/MainWindow/MainWindow.h"
#include "support/MainWindowPlace.h"

namespace kalvero {
namespace {

TEST(WindowPlace, TheFirstStartOpensTheWindowInTheMiddleOfTheScreen) {
    test::ProgramOnDisplay program("KALVERO_Q2_BIN",
                                   "keyboard-q2 TX1234AB 0x01400000 usb 12.10 product=0x0250\n");
    EXPECT_TRUE(test::opensInTheMiddle(program.x, program.window,
                                       {q2::MainWindow::kWidth, q2::MainWindow::kHeight}));
}

}  // namespace
}  // namespace kalvero
