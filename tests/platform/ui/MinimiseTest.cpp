// A main window minimised by its own button and given back by the user
// before its program heard of the minimise (the program busy), on a private
// X server under the window manager (openbox): Qt then still holds the
// window minimised, and the next click on the button must minimise it all
// the same; given back again, the window is maximised as it was.
#include <gtest/gtest.h>

#include <QPoint>
#include <QRect>
#include <string>

#include "support/MainWindowPlace.h"
#include "support/ProbeOnDisplay.h"
#include "support/ProgramDisplay.h"
#include "support/WindowManager.h"
#include "support/XClient.h"

namespace kalvero {
namespace {

constexpr const char* kHidden = "_NET_WM_STATE_HIDDEN";
// Where the probe draws its minimise button.
constexpr QPoint kButton{80, 40};

TEST(Minimise, AWindowGivenBackBeforeItsProgramHeardOfItMinimisesAtTheNextClick) {
    test::ProgramDisplay display;
    test::XClient x{display};
    test::WindowManager manager{display, x};
    test::ProbeOnDisplay probe(display, "KALVERO_MINIMISE_PROBE");
    const std::string& window = probe.window;
    ASSERT_FALSE(window.empty());

    // Maximised before the first click, which reaches the probe after the
    // news of it: Qt has heard that the window is maximised.
    manager.maximise(window);
    ASSERT_TRUE(display.clickUntil(window, kButton, [&] { return probe.hasSaid("clicked 1"); }));
    ASSERT_TRUE(x.waitForState(window, kHidden, true, 60)) << "the first click did not minimise";
    manager.activate(window);
    ASSERT_TRUE(x.waitForState(window, kHidden, false, 60));
    ASSERT_TRUE(probe.tell("go on"));

    // The click reaches the probe after the news of the minimise and of the
    // window given back, which all read maximised now.
    ASSERT_TRUE(display.clickUntil(window, kButton, [&] { return probe.hasSaid("clicked 2"); }));
    EXPECT_TRUE(x.waitForState(window, kHidden, true, 60))
        << "the second click on the minimise button did not minimise the window";
    manager.activate(window);
    QRect frame;
    EXPECT_TRUE(x.waitUntil(
        [&] {
            frame = x.frame(window);
            return !x.hasState(window, kHidden) &&
                   x.hasState(window, "_NET_WM_STATE_MAXIMIZED_VERT") &&
                   frame == QRect(QPoint(0, 0), test::ProgramDisplay::kScreen);
        },
        60))
        << "given back, the window is at " << test::describeFrame(frame)
        << ", expected maximised over the screen";
}

}  // namespace
}  // namespace kalvero
