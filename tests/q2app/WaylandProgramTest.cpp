// kalvero-q2 on a Wayland compositor (sway, every window floating, as on a
// stacking desktop), with Qt's Wayland plugin, as it runs on a Wayland
// desktop. There a program cannot move its own windows: a drag on the
// title strip or the body hands the move to the compositor, and the tabs
// and their menu still take the clicks that follow.
#include <gtest/gtest.h>

#include <QPoint>
#include <filesystem>
#include <memory>

#include "devsim/ServerProcess.h"
#include "platform/core/Folders.h"
#include "q2app/MainWindow/MainWindowBuilder.h"
#include "support/ProgramLaunch.h"
#include "support/WaylandDisplay.h"
#include "support/WaylandProgram.h"

namespace kalvero {
namespace {

using Layout = q2::MainWindowBuilder;
using Window = test::WaylandDisplay::Window;

constexpr std::int32_t kKeyboard = 0x01400000;
// In the window: the title strip beside the title, the background left of
// the keyboard's picture; the Settings tab, the third of the tab bar under
// the 40-point title strip, its triangle 16 points in from the tab's right
// edge, and the fifth row of its menu (the firmware update), which hangs
// from the tab bar in rows of 38 points.
constexpr QPoint kTitleStrip{600, 20};
constexpr QPoint kBody{30, 400};
constexpr int kTabMiddle = (40 + Layout::kHeaderHeight) / 2;
constexpr QPoint kSettingsTab{2 * Layout::kTabWidth + Layout::kTabWidth / 2, kTabMiddle};
constexpr QPoint kSettingsTriangle{3 * Layout::kTabWidth - 16 - 6, kTabMiddle};
constexpr QPoint kFirmwareRow{kSettingsTab.x(), Layout::kHeaderHeight + 4 * 38 + 19};

TEST(Q2OnWayland, DragsOnTheTitleStripAndTheBodyMoveTheWindowAndTheTabsStillWork) {
    std::filesystem::remove_all(*platform::Folders::olderProgramFolder());
    const auto server =
        test::startSimulator("keyboard-q2 TX1234AB 0x01400000 usb 12.10 product=0x0250\n");
    ASSERT_TRUE(server->running());
    const test::WaylandDisplay display;
    test::WaylandProgram q2(display, test::env("KALVERO_Q2_BIN"), server->socketPath());
    const Window window = q2.window();
    ASSERT_TRUE(window);
    // The tabs take clicks with the keyboard connected.
    ASSERT_TRUE(
        test::waitForReal([&] { return test::heldByAnother(server->socketPath(), kKeyboard); }));

    EXPECT_TRUE(q2.dragMoves("the title strip", kTitleStrip, {-160, -96}));
    EXPECT_TRUE(q2.dragMoves("the body", kBody, {240, 160}));

    // The window system took the drags' releases: the Settings tab, its
    // menu and the firmware row open the firmware dialog.
    display.click(window, kSettingsTab);
    display.click(window, kSettingsTriangle);
    EXPECT_TRUE(display.clickUntilNewWindow(q2.pid(), window, kFirmwareRow, {window}))
        << "the clicks after the drags opened nothing";
}

}  // namespace
}  // namespace kalvero
