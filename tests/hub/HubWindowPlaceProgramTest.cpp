// The hub's main window on a private X server under a window manager
// (openbox): it first opens in the middle of the screen. In full screen and
// maximised, a drag by its header, by its body or from where its edge lies
// leaves it where the window system holds it, in its state, with the frame
// it had before kept and its header true to its state.
#include <gtest/gtest.h>

#include "hub/HubOnScreen.h"
#include "support/MainWindowPlace.h"

namespace kalvero {
namespace {

using test::HubOnScreen;

class WindowPlace : public ::testing::Test {
  protected:
    test::ProgramOnDisplay hub_{"KALVERO_HUB_PROGRAM",
                                "keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05\n"};
    test::DragInPlace drags_{hub_.display,
                             hub_.manager,
                             hub_.x,
                             {1000, 680},
                             {&HubOnScreen::closeButton, HubOnScreen::kHeaderButtonStep},
                             // Between the title and the buttons.
                             {600, 28},
                             // Between the side menu and the device list.
                             {230, 500}};
};

TEST_F(WindowPlace, TheFirstStartOpensTheWindowInTheMiddleOfTheScreen) {
    EXPECT_TRUE(test::opensInTheMiddle(hub_.x, hub_.window, {1000, 680}));
}

TEST_F(WindowPlace, ADragLeavesTheFullScreenWindowInFullScreen) {
    drags_.checkFullScreen(hub_.window);
}

TEST_F(WindowPlace, ADragLeavesTheMaximisedWindowMaximised) {
    drags_.checkMaximised(hub_.window);
}

}  // namespace
}  // namespace kalvero
