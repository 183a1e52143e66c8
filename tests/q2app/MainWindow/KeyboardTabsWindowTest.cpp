/*
 * Opens the tabs' menus through the controller's own handler instead of a press on the screen,
 * then checks where each menu lies and which command bytes reach the simulated keyboard. serve()
 * comes before start(), because the window connects to whatever backend serve() has installed. A
 * frame count taken before a click separates that click's traffic from what connecting sent.
 */
#include <QTest>

#include "q2app/Controls/MainTabView.h"
#include "q2app/FunctionTab/FunctionApcSettingController.h"
#include "q2app/FunctionTab/FunctionOtherSettingController.h"
#include "q2app/MainWindow/MainWindow.h"
#include "tests/q2app/MainWindow/Q2WindowRig.h"

namespace kalvero::q2::test {
namespace {

using Q2KeyboardTabsWindow = Q2WindowRig;

// The tabs' drop-down menus open under their tab buttons in the window and
// act on the connected keyboard.
TEST_F(Q2KeyboardTabsWindow, DropDownMenusOpenUnderTheirTabsAndSend) {
    serve({kApcKeyboardLine});
    start();
    const auto& v = controller->views();
    auto& apc = dynamic_cast<FunctionApcSettingController&>(
        controller->tabController(FunctionTab::ApcSetting));
    controller->clickTabMenuIcon(v.apcTabView);
    ASSERT_TRUE(apc.menuView && apc.menuView->isVisible());
    const QRect tab(v.apcTabView->mapToGlobal(QPoint()), v.apcTabView->size());
    // The inner menuView is measured, as it holds the rows; the outer one also covers the tab.
    // Global coordinates make the two widgets comparable.
    const QRect rows(apc.menuView->menuView->mapToGlobal(QPoint()), apc.menuView->menuView->size());
    EXPECT_EQ(rows.left(), tab.left());
    EXPECT_EQ(rows.width(), tab.width());
    // QRect::bottom() is top + height - 1: a tab from y 0 with height 30 ends at 29, so a menu
    // starting at 30 passes.
    EXPECT_GE(rows.top(), tab.bottom());
    const std::size_t before = frameCount(kApcKeyboard);
    QTest::mouseClick(apc.menuView->rows()[0], Qt::LeftButton);  // Separate
    std::vector<std::uint8_t> commands;
    for (const auto& frame : hostFrames(kApcKeyboard, before)) {
        commands.push_back(frame[3]);
    }
    EXPECT_EQ(commands, (std::vector<std::uint8_t>{0x21, 0x21, 0x21}));
    EXPECT_TRUE(q2::AppParam::keyboardSettingsChanged);
    render(controller->window(), "apc-menu");
    // Choosing a row leaves the menu open, so this second click on the icon closes it.
    controller->clickTabMenuIcon(v.apcTabView);
    EXPECT_FALSE(apc.menuView->isVisible());

    controller->selectFunctionTab(FunctionTab::OtherSetting);
    auto& other = dynamic_cast<FunctionOtherSettingController&>(
        controller->tabController(FunctionTab::OtherSetting));
    controller->clickTabMenuIcon(v.settingTabView);
    ASSERT_TRUE(other.menuView && other.menuView->isVisible());
    EXPECT_EQ(other.menuView->rows().size(), 6u);
    render(controller->window(), "other-settings-menu");
}

}  // namespace
}  // namespace kalvero::q2::test
