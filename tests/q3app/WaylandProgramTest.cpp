// kalvero-q3 on a Wayland compositor (sway, every window floating, as on a
// stacking desktop), with Qt's Wayland plugin, as it runs on a Wayland
// desktop. There a program cannot move its own windows nor learn where they
// are: a drag on the header or the body hands the move to the compositor,
// the edges hand it the resize, and the next click still works; the more
// button's menu is a pop-up of the window, shown at the button wherever the
// window was moved, also against the screen's right edge, and its rows
// take clicks where they are drawn.
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "CommonSource/Utility/AppEnums.h"
#include "devsim/ServerProcess.h"
#include "platform/core/Folders.h"
#include "q3app/MainWindowMetrics.h"
#include "support/ProgramLaunch.h"
#include "support/SharedLook.h"
#include "support/WaylandDisplay.h"
#include "support/WaylandProgram.h"

namespace kalvero {
namespace {

namespace fs = std::filesystem;
using M = q3::MainWindowMetrics;
using Window = test::WaylandDisplay::Window;

constexpr std::int64_t kQ4 = 0x01100000;
// A place in the header with nothing on it, and one on the background
// between the side menu and the panel strip.
constexpr QPoint kBareHeader{880, M::kHeaderHeight / 2};
constexpr QPoint kBody{130, 490};
// How far from its button a menu may show its edge or its shadow.
constexpr int kNear = 30;

// The more button at a window width: the close button rightmost, then full
// screen, minimise and more.
QRect moreButton(int width) {
    const int step = M::kHeaderButton + M::kHeaderButtonGap;
    return {width - 16 - M::kHeaderButton - 3 * step, (M::kHeaderHeight - M::kHeaderButton) / 2,
            M::kHeaderButton, M::kHeaderButton};
}

class Q3OnWayland : public ::testing::Test {
  protected:
    // English and the test's theme.
    void SetUp() override {
        fs::remove_all(*platform::Folders::sharedFolder());
        ASSERT_TRUE(test::chooseSharedLook(theme()));
        server_ = test::startSimulator("keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05\n");
        ASSERT_TRUE(server_->running());
        q3_ = std::make_unique<test::WaylandProgram>(display_, test::env("KALVERO_Q3_BIN"),
                                                     server_->socketPath());
        ASSERT_TRUE(q3_->window());
        // Connected once the device-information file names the keyboard:
        // the menu's rows are then enabled.
        ASSERT_TRUE(test::waitForReal([] {
            return fs::exists(*platform::Folders::sharedFolder() + "/.infoDevices/.deviceInfo_" +
                              std::to_string(kQ4));
        }));
    }

    // The more button on the screen now.
    QRect moreOnScreen() const {
        const QRect frame = q3_->frame();
        return moreButton(frame.width()).translated(frame.topLeft());
    }

    // Clicks the more button until its menu shows; where the screen shows
    // it (the largest area that changed on the screen), or empty.
    QRect openMenu() {
        const QRect button = moreOnScreen();
        const QImage before = display_.settledPicture();
        QRect menu;
        display_.clickUntil(q3_->window(), button.center() - q3_->frame().topLeft(), [&] {
            menu = test::WaylandDisplay::largestChange(before, display_.picture());
            // Its four rows.
            return menu.height() > 4 * 30;
        });
        return menu;
    }

    // Whether `menu` hangs from `button`: its top just below it (or at the
    // button's top, where the button's own change under the pointer joins
    // it), and it spans the button's middle.
    static ::testing::AssertionResult atButton(const QRect& menu, const QRect& button) {
        const int middle = button.center().x();
        if (!menu.isEmpty() && menu.top() >= button.top() - kNear &&
            menu.top() <= button.bottom() + kNear &&
            menu.left() <= middle + kNear && menu.right() >= middle &&
            menu.width() < 3 * (button.width() + 150)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "the menu shows at " << test::WaylandProgram::describe(menu)
               << ", its button at " << test::WaylandProgram::describe(button);
    }

    virtual AppTheme theme() const { return AppTheme::Light; }

    test::WaylandDisplay display_;
    std::unique_ptr<devsim::ServerProcess> server_;
    std::unique_ptr<test::WaylandProgram> q3_;
};

TEST_F(Q3OnWayland, DragsMoveTheWindowItsCornerResizesItAndTheNextClickWorks) {
    EXPECT_TRUE(q3_->dragMoves("the header", kBareHeader, {-96, -64}));
    EXPECT_TRUE(q3_->dragMoves("the body", kBody, {160, 96}));
    const QSize size = q3_->frame().size();
    EXPECT_TRUE(q3_->dragResizes("the bottom-right corner", {size.width() - 3, size.height() - 3},
                                 {96, 48}));
    // The window system took the drags' releases: a double click on the
    // header puts the window in full screen and the next one back, and the
    // more button opens its menu.
    for (const bool fullScreen : {true, false}) {
        EXPECT_TRUE(q3_->doubleClickTo(kBareHeader, fullScreen)) << "after the drags";
    }
    q3_->requests().forget();
    EXPECT_TRUE(display_.clickUntil(
        q3_->window(), moreOnScreen().center() - q3_->frame().topLeft(), [&] {
            return q3_->requests().sent("xdg_surface", "get_popup") ||
                   q3_->requests().sent("xdg_surface", "get_toplevel");
        }))
        << "the clicks after the drags went nowhere";
}

// Where the compositor shows the window when the more button is clicked,
// and in which theme.
struct Place {
    const char* test;
    const char* picture;
    QPoint at;
    AppTheme theme;
};

class Q3MoreMenuOnWayland : public Q3OnWayland, public ::testing::WithParamInterface<Place> {
  protected:
    AppTheme theme() const override { return GetParam().theme; }
};

// Moved up and left, or against the screen's right edge (by the
// compositor, as a user moves it, without the program knowing): the menu
// opens at its button, as a pop-up of the main window, and its first row
// (the profile manager) opens its dialog.
TEST_P(Q3MoreMenuOnWayland, OpensAtItsButtonAndItsFirstRowWorks) {
    const Place& place = GetParam();
    const Window window = q3_->window();
    ASSERT_TRUE(display_.command(
        QString("[con_id=%1] move position %2 %3").arg(window.id).arg(place.at.x()).arg(place.at.y())));
    ASSERT_TRUE(test::waitForReal([&] { return q3_->frame().topLeft() == place.at; }));

    const std::string picture = place.picture + test::lookSuffix(place.theme);
    display_.keepPicture("q3-wayland-" + picture);
    const QRect menu = openMenu();
    EXPECT_TRUE(atButton(menu, moreOnScreen()));
    EXPECT_EQ(display_.windowsOf(q3_->pid()).size(), 1U)
        << "the menu is a window of its own, not a pop-up of the main window";
    display_.keepPicture("q3-wayland-more-menu-" + picture);
    ASSERT_FALSE(menu.isEmpty());

    // The first row, clicked where the screen shows it, below the button.
    const int top = std::max(menu.top(), moreOnScreen().bottom());
    const QPoint row = QPoint(menu.center().x(), top + 20) - q3_->frame().topLeft();
    EXPECT_TRUE(display_.clickUntilNewWindow(q3_->pid(), window, row, {window}))
        << "the menu's first row opened nothing";
}

// The right-edge place leaves 5 pixels between the window's right edge and
// the screen's, where the menu has no room right of the button's middle.
INSTANTIATE_TEST_SUITE_P(
    Places, Q3MoreMenuOnWayland,
    ::testing::Values(
        Place{"MovedUpAndLeft", "moved-up-and-left", {40, 30}, AppTheme::Light},
        Place{"AtTheRightEdge", "at-the-right-edge",
              {test::WaylandDisplay::kScreen.width() - 5 - M::kDefaultSize.width(), 120},
              AppTheme::Light},
        Place{"MovedUpAndLeftDark", "moved-up-and-left", {40, 30}, AppTheme::Dark}),
    [](const ::testing::TestParamInfo<Place>& info) { return std::string(info.param.test); });

}  // namespace
}  // namespace kalvero
