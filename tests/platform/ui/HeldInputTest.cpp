// A click made while the main thread waits without user input (a device
// command, a pause) is handled once the wait is over, with nothing further
// from the user: the X connection sets such input aside, and without a wake
// of the loop it stayed there until the next move of the mouse.
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "support/ProbeOnDisplay.h"
#include "support/ProgramDisplay.h"

namespace kalvero {
namespace {

TEST(HeldInput, AClickDuringAWaitIsHandledWhenTheWaitEnds) {
    test::ProgramDisplay display;
    test::ProbeOnDisplay probe(display, "KALVERO_HELD_INPUT_PROBE");
    ASSERT_FALSE(probe.window.empty());

    ASSERT_TRUE(probe.tell("wait"));
    ASSERT_TRUE(probe.waitUntilSaid("waiting")) << probe.said();
    display.click(probe.window, 100, 50);
    display.runTool("xdotool", {"set_window", "--name", "after the click",
                                QString::fromStdString(probe.window)});
    ASSERT_TRUE(probe.waitUntilSaid("waited")) << probe.said();
    EXPECT_TRUE(probe.waitUntilSaid("clicked")) << probe.said();
}

}  // namespace
}  // namespace kalvero
