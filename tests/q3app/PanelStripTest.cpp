/*
 * Checks how a stored window frame is fitted to the screen, and how the main window's row of panes
 * is stepped through, masked and centred. The pane tests start the window with a keyboard line or
 * with none, move by the next and back steps or by the menu, and compare the current pane index
 * with the selected tab, the marked menu entry and the set of enabled panes. Pane indexes depend
 * on the keyboard: with seven panes APC is 5 and key mapping 6, with six they are 4 and 5.
 */
#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/MainMenuViewController.h"
#include "CommonSource/Controls/ZTSettingButton.h"
#include "CommonSource/Controls/ZTView.h"
#include "platform/core/WindowPlacementRule.h"
#include "q3app/MainPanelController.h"
#include "q3app/MainWindow.h"
#include "q3app/MainWindowMetrics.h"
#include "q3app/Q3WindowRig.h"

namespace kalvero::q3::test {
namespace {

TEST(WindowPlacementRuleTest, TheStoredFrameMovesIntoTheVisibleFrameWithoutResizing) {
    using platform::Rect;
    // Spans x from 0 to 1920 and y from 40 to 1080. The first stored frame ends at 1380 and 920,
    // inside both limits, so it stays where it is.
    const Rect visible{{0, 40}, {1920, 1040}};
    struct Case {
        Rect stored;
        Rect placed;
    };
    const std::vector<Case> cases = {
        {{{100, 100}, {1280, 820}}, {{100, 100}, {1280, 820}}},
        // 200 beyond the right edge moves 200 left.
        {{{840, 100}, {1280, 820}}, {{640, 100}, {1280, 820}}},
        // Larger than the visible frame: its origin, size kept.
        {{{300, 300}, {2500, 1500}}, {{0, 40}, {2500, 1500}}},
        // Below the visible frame's origin: up to it.
        {{{-50, 0}, {1280, 820}}, {{0, 40}, {1280, 820}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::WindowPlacementRule::clamp(c.stored, visible), c.placed)
            << c.stored.origin.x << "," << c.stored.origin.y;
    }
}

class PanelStripTest : public Q3WindowRig {
  protected:
    // Fetched from the controller on each call, so it can be used only after start().
    MainPanelController& strip() { return controller->mainPanelController(); }
    // The APC panel paints the keys with the levels only while its group shows.
    static bool apcActive() { return AppParam::keyDrawMode != KeyDrawFrom::None; }
    // The index is that of the menu entry, not of a pane: entry 1 is APC and entry 2 key mapping
    // on each keyboard.
    bool menuMarked(int index) {
        return controller->views().mainMenu->menu[static_cast<std::size_t>(index)]->isChecked();
    }
    // Enabled panes, by index.
    std::vector<int> live() {
        std::vector<int> result;
        for (std::size_t i = 0; i < strip().panels.size(); ++i) {
            if (strip().panels[i].enable) {
                result.push_back(static_cast<int>(i));
            }
        }
        return result;
    }
};

TEST_F(PanelStripTest, StepsRunThroughTheDashboardWindowsAndTheGroupsAndWrapAround) {
    serve({kQ4Line});
    start();
    ASSERT_EQ(strip().panels.size(), 7U);
    EXPECT_EQ(live(), (std::vector<int>{0, 1, 2}));
    // The dashboard has five panes and shows three at a time, so its windows can begin at 0, 1 or
    // 2. The next step right therefore jumps from 2 to 5, and the one after 6 wraps to 0.
    const std::vector<std::pair<int, FunctionTab>> right = {{1, FunctionTab::MyKalvero},
                                                            {2, FunctionTab::MyKalvero},
                                                            {5, FunctionTab::ApcSetting},
                                                            {6, FunctionTab::KeyMapping},
                                                            {0, FunctionTab::MyKalvero}};
    for (const auto& [index, tab] : right) {
        controller->pushNextPanel();
        EXPECT_EQ(strip().currentPanelIndex, index);
        EXPECT_EQ(AppParam::functionTabSelect.load(), tab);
    }
    EXPECT_EQ(live(), (std::vector<int>{0, 1, 2}));
    controller->pushBacktPanel();
    EXPECT_EQ(strip().currentPanelIndex, 6);
    EXPECT_TRUE(menuMarked(2));
    controller->pushBacktPanel();
    EXPECT_EQ(strip().currentPanelIndex, 5);
    EXPECT_TRUE(menuMarked(1));
    EXPECT_TRUE(apcActive());
    // Going left from APC enters the dashboard at its last window, which begins at 2 and enables
    // 2, 3 and 4, not at the first one.
    controller->pushBacktPanel();
    EXPECT_EQ(strip().currentPanelIndex, 2);
    EXPECT_EQ(live(), (std::vector<int>{2, 3, 4}));
    EXPECT_FALSE(apcActive());
}

TEST_F(PanelStripTest, WithoutApcTheStepsSkipTheApcPane) {
    serve({"keyboard-q3 W1HC1A0002 0x01100000 usb 01.05"});
    start();
    ASSERT_EQ(strip().panels.size(), 6U);
    // Four dashboard panes leave only the window starts 0 and 1. The second step thus leaves the
    // dashboard, passes the APC pane at 4 and lands on key mapping at 5; the step back goes
    // straight from 5 to 1.
    controller->pushNextPanel();
    controller->pushNextPanel();
    EXPECT_EQ(strip().currentPanelIndex, 5);
    EXPECT_EQ(AppParam::functionTabSelect.load(), FunctionTab::KeyMapping);
    controller->pushBacktPanel();
    EXPECT_EQ(strip().currentPanelIndex, 1);
    EXPECT_EQ(AppParam::functionTabSelect.load(), FunctionTab::MyKalvero);
    // The APC menu entry still selects the pane, which stays masked.
    controller->clickMenu(1);
    EXPECT_EQ(strip().currentPanelIndex, 4);
    EXPECT_FALSE(strip().panels[4].enable);
}

TEST_F(PanelStripTest, TheMenuJumpsToAGroupAndMarksIt) {
    serve({kQ4Line});
    start();
    struct Case {
        int item;
        int pane;
        FunctionTab tab;
        bool apcActive;
    };
    // The rows run in turn on one window, so item 2 also shows APC drawing being switched off
    // after item 1. Items 3 and 0 both lead to pane 0 and differ only in the entry that is marked.
    const std::vector<Case> cases = {{1, 5, FunctionTab::ApcSetting, true},
                                     {2, 6, FunctionTab::KeyMapping, false},
                                     {3, 0, FunctionTab::MyKalvero, false},
                                     {0, 0, FunctionTab::MyKalvero, false}};
    for (const Case& c : cases) {
        controller->views().mainMenu->pushMenu(c.item);
        EXPECT_EQ(strip().currentPanelIndex, c.pane) << c.item;
        EXPECT_EQ(AppParam::functionTabSelect.load(), c.tab) << c.item;
        EXPECT_EQ(apcActive(), c.apcActive) << c.item;
        EXPECT_TRUE(menuMarked(c.item)) << c.item;
    }
}

TEST_F(PanelStripTest, PanesFollowEachOtherAndAWiderWindowCentresTheSelectedOne) {
    serve({});
    start();
    // No keyboard: four panes under the cover that blocks clicks.
    ASSERT_EQ(strip().panels.size(), 4U);
    EXPECT_TRUE(strip().notEventView()->isVisible());
    for (std::size_t i = 1; i < strip().panels.size(); ++i) {
        const QWidget& previous = *strip().panels[i - 1].view;
        // Each pane begins 20 after the right edge of the one before it, whatever that one's
        // width.
        EXPECT_EQ(strip().panels[i].view->x(), previous.x() + previous.width() + 20);
    }
    // Taken before the resize, as the base for the shift: 200 more width moves the strip by half
    // of it, 100, while the clip takes the full 200.
    const int atMinimum = strip().stripTargetX();
    controller->window().resize(MainWindowMetrics::kMinimumSize.width() + 200,
                                MainWindowMetrics::kMinimumSize.height());
    EXPECT_EQ(strip().stripTargetX(), atMinimum + 100);
    EXPECT_EQ(controller->views().stripClip->width(),
              MainWindowMetrics::kMinimumSize.width() + 200);
}

}  // namespace
}  // namespace kalvero::q3::test
