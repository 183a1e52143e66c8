// kalvero-q3's main window on a private X server under a window manager
// (openbox): it first opens in the middle of the screen. In full screen and
// maximised, a drag by its header, by its body or from where its edge lies
// leaves it where the window system holds it, in its state, with the frame
// it had before kept and its header true to its state.
#include <gtest/gtest.h>

#include <QRect>

#include "q3app/MainWindowMetrics.h"
#include "support/MainWindowPlace.h"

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
    test::ProgramOnDisplay q3_{"KALVERO_Q3_BIN", "keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05\n"};
    test::DragInPlace drags_{q3_.display,
                             q3_.manager,
                             q3_.x,
                             M::kDefaultSize,
                             {&closeButtonFrame, M::kHeaderButton + M::kHeaderButtonGap},
                             // Right of the connection type, left of the buttons.
                             {880, M::kHeaderHeight / 2},
                             // Under the panel strip.
                             {800, test::ProgramDisplay::kScreen.height() - M::kUnderStrip / 2}};
};

TEST_F(WindowPlace, TheFirstStartOpensTheWindowInTheMiddleOfTheScreen) {
    EXPECT_TRUE(test::opensInTheMiddle(q3_.x, q3_.window, M::kDefaultSize));
}

TEST_F(WindowPlace, ADragLeavesTheFullScreenWindowInFullScreen) {
    drags_.checkFullScreen(q3_.window);
}

TEST_F(WindowPlace, ADragLeavesTheMaximisedWindowMaximised) {
    drags_.checkMaximised(q3_.window);
}

}  // namespace
}  // namespace kalvero
