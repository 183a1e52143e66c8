// The main window at the sizes a desktop gives it: its minimum, maximised and
// full screen on a 1920 × 1200 screen (the test program's offscreen screen).
// The panel strip stays at the window's bottom, so no pane ends in the middle
// of the window. At its minimum the window's edges resize it, maximised and
// in full screen they do not, and no header button lies under them.
#include "CommonSource/Controls/ZTView.h"
#include "q3app/MainPanelController.h"
#include "q3app/MainWindow.h"
#include "q3app/Q3WindowRig.h"
#include "support/ResizeBandAt.h"
#include "support/WindowSizes.h"

namespace kalvero::q3::test {
namespace {

using WindowSizesTest = Q3WindowRig;

TEST_F(WindowSizesTest, ThePanesEndAtTheWindowsBottomMaximisedAndInFullScreen) {
    ASSERT_GE(QGuiApplication::primaryScreen()->geometry().height(), 1200);
    for (const AppTheme theme : {AppTheme::Light, AppTheme::Dark}) {
        const std::string look = theme == AppTheme::Dark ? "dark" : "light";
        SCOPED_TRACE(look);
        // A fresh program for each theme, which it takes at its start.
        TearDown();
        SetUp();
        startOnDefaults(kQ4, theme, "en");
        ASSERT_EQ(controller->conectDeviceLocation(), kQ4);
        MainWindow& window = controller->window();
        kalvero::test::SpaceBelowPainting belowPanes;
        for (const auto& s : kalvero::test::kWindowSizes) {
            SCOPED_TRACE(s.name);
            kalvero::test::showAt(window, s.size);
            ASSERT_EQ(window.size(), kalvero::test::sizeAt(window, s.size));
            render(window, std::string("q3-size-") + s.name + "-" + look);
            // Down the middle of the pane that shows first.
            const MainPanelController& strip = controller->mainPanelController();
            const ZTView& pane =
                *strip.panels[static_cast<std::size_t>(strip.currentPanelIndex)].view;
            const int column = pane.mapTo(&window, pane.rect().center()).x();
            belowPanes.expectAt(s.size,
                                kalvero::test::spaceBelowPainting(window.grab().toImage(), column));
            const auto buttons = controller->views().headerButtons();
            kalvero::test::expectResizeBandAt(window, s.size, {buttons.begin(), buttons.end()});
        }
    }
}

}  // namespace
}  // namespace kalvero::q3::test
