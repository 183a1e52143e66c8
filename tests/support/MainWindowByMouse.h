#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "support/HeaderOnScreen.h"
#include "support/ProgramDisplay.h"
#include "support/WindowManager.h"
#include "support/XClient.h"

namespace kalvero::test {

// Where a program's main window draws what a user presses to move, resize
// and work it, in the window's own coordinates.
struct MainWindowPlaces {
    // The size it opens at, which is also its smallest.
    QSize opened;
    // A place on its background, away from its edges and every control.
    QPoint body;
    // The header's buttons: close, full screen, minimise, and more where
    // the header has one.
    HeaderOnScreen::Places header;
    bool hasMore = false;
};

// A program's main window worked by the mouse on a test's X server under a
// window manager, as a user works it: its corner and edges dragged, its
// body dragged, its header's buttons clicked. Real pointer input (xdotool's
// press, move and release) reaches the window where it is drawn, and the
// window manager carries out the resizes the window asks it for. Each step
// checks the window's frame as the server has it and that its shape covers
// it, as it must where nothing composites, as the test's X client reads them.
class MainWindowByMouse {
  public:
    MainWindowByMouse(const ProgramDisplay& display, XClient& client, const WindowManager& manager,
                      MainWindowPlaces places)
        : display_(display), client_(client), manager_(manager), places_(std::move(places)) {}

    // Its body dragged to where it has room to grow, then its bottom-right
    // corner dragged 160 right and 100 down, its right edge 120 right and
    // 100 down, then its right edge back beyond its smallest width.
    void resize(const std::string& window) {
        ASSERT_TRUE(client_.waitForWholeShape(window, places_.opened));
        const QRect opened = client_.frame(window);
        // Near the screen's top-left corner, below it room to grow by 100,
        // beside it by 280.
        const QPoint room(20, 40);
        ASSERT_TRUE(dragged(window, "the body", Drag::Moves, places_.body, room - opened.topLeft(),
                            QRect(room, places_.opened)));
        const QPoint by(160, 100);
        const QSize size = frame_.size();
        ASSERT_TRUE(dragged(window, "the bottom-right corner", Drag::Resizes,
                            {size.width() - 3, size.height() - 3}, by,
                            frame_.adjusted(0, 0, by.x(), by.y())));
        const QPoint rightBy(120, 100);
        ASSERT_TRUE(dragged(window, "the right edge", Drag::Resizes,
                            {frame_.width() - 3, frame_.height() / 2}, rightBy,
                            frame_.adjusted(0, 0, rightBy.x(), 0)));
        const int shrink = frame_.width() - places_.opened.width() + 100;
        QRect smallest = frame_;
        smallest.setWidth(places_.opened.width());
        ASSERT_TRUE(dragged(window, "the right edge beyond the smallest width", Drag::Resizes,
                            {frame_.width() - 3, frame_.height() / 2}, {-shrink, 0}, smallest));
    }

    // Each header button takes its click at the window's size: full screen
    // and back, the more menu and away, minimised and back, and the close
    // button ends the program.
    void clickHeaderButtons(const std::string& window, QProcess& program) const {
        const QSize size = frame_.size();
        const QSize screen = ProgramDisplay::kScreen;
        const auto at = [this](QSize in, int button) {
            return places_.header.button(in.width(), button);
        };
        clickAt(window, at(size, kFullScreen));
        ASSERT_TRUE(client_.waitForState(window, "_NET_WM_STATE_FULLSCREEN", true))
            << "the full screen button";
        ASSERT_TRUE(client_.waitForWholeShape(window, screen));
        clickAt(window, at(screen, kFullScreen));
        ASSERT_TRUE(client_.waitForState(window, "_NET_WM_STATE_FULLSCREEN", false))
            << "the full screen button in full screen";
        ASSERT_TRUE(client_.waitForWholeShape(window, size));

        if (places_.hasMore) {
            const std::string menu =
                display_.clickUntilNewWindow(program.processId(), window, at(size, kMore), {window});
            ASSERT_FALSE(menu.empty()) << "the more button";
            // A click beside the menu closes it.
            ASSERT_TRUE(display_.clickUntil(window, places_.body, [&] {
                return display_.newWindowOf(program.processId(), {window}).empty();
            })) << "the more menu stays open";
        }

        clickAt(window, at(size, kMinimise));
        ASSERT_TRUE(client_.waitForState(window, "_NET_WM_STATE_HIDDEN", true))
            << "the minimise button";
        manager_.activate(window);
        ASSERT_TRUE(client_.waitForState(window, "_NET_WM_STATE_HIDDEN", false));
        ASSERT_TRUE(client_.waitForWholeShape(window, size));

        // A window just given back may miss the first click.
        ASSERT_TRUE(display_.clickUntil(window, at(size, kClose), [&] {
            return program.waitForFinished(0) || program.state() == QProcess::NotRunning;
        })) << "the close button";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }

    // A program started anew opens its window with the frame it was closed
    // with.
    void expectKept(const std::string& window) const {
        ASSERT_TRUE(client_.waitForWholeShape(window, frame_.size())) << "after a new start";
        EXPECT_EQ(client_.frame(window), frame_);
    }

  private:
    // The header's buttons, by their steps left of the close button.
    enum HeaderButton { kClose, kFullScreen, kMinimise, kMore };

    // What a drag does: the program moves the window, or the window manager
    // resizes it.
    enum class Drag { Moves, Resizes };

    // Presses at `from`, moves the pointer by `by` and releases it once the
    // window's frame is `expected` (its size within a few pixels); whether
    // it came, its shape covering it.
    ::testing::AssertionResult dragged(const std::string& window, const char* what, Drag drag,
                                       QPoint from, QPoint by, const QRect& expected) {
        const auto near = [&expected](const QRect& frame) {
            return frame.topLeft() == expected.topLeft() &&
                   std::abs(frame.width() - expected.width()) <= kSlack &&
                   std::abs(frame.height() - expected.height()) <= kSlack;
        };
        QRect frame;
        const int before = client_.moveResizeRequests(window);
        const auto sent = [&] { return client_.moveResizeRequests(window) > before; };
        const auto arrived = [&] {
            frame = client_.frame(window);
            return near(frame);
        };
        const auto wait = [this](const std::function<bool()>& done) {
            return client_.waitUntil(done, 30);
        };
        const QPoint start = client_.frame(window).topLeft() + from;
        const bool came = drag == Drag::Resizes ? display_.drag(start, by, arrived, wait, sent)
                                                : display_.drag(start, by, arrived, wait);
        const char* asked = sent() ? "; it asked the window manager for a resize"
                                   : "; it asked the window manager for no resize";
        if (!came) {
            return ::testing::AssertionFailure() << what << ": the window is " << describe(frame)
                                                 << ", expected " << describe(expected) << asked;
        }
        if ((drag == Drag::Resizes) != sent()) {
            return ::testing::AssertionFailure() << what << asked;
        }
        // Read until the program has cut the window to the size it has, not
        // to the size read first: a size the pointer passed through may still
        // be on its way at the release, and the last one comes after it.
        const bool settled = client_.waitUntil([&] {
            frame_ = client_.frame(window);
            return client_.shape(window) == QRect(QPoint(0, 0), frame_.size());
        });
        if (!settled || !near(frame_)) {
            return ::testing::AssertionFailure()
                   << what << ": once released the window is " << describe(frame_)
                   << ", its shape " << describe(client_.shape(window)) << ", expected "
                   << describe(expected);
        }
        return ::testing::AssertionSuccess();
    }

    void clickAt(const std::string& window, QPoint at) const {
        display_.click(window, at.x(), at.y());
    }

    static std::string describe(const QRect& frame) {
        return std::to_string(frame.width()) + "x" + std::to_string(frame.height()) + "+" +
               std::to_string(frame.x()) + "+" + std::to_string(frame.y());
    }

    // How far a size the window manager gives may lie from the pointer's.
    static constexpr int kSlack = 3;

    const ProgramDisplay& display_;
    XClient& client_;
    const WindowManager& manager_;
    MainWindowPlaces places_;
    QRect frame_;
};

}  // namespace kalvero::test
