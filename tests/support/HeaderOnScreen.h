#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <string>

#include "support/ProgramDisplay.h"
#include "support/WindowManager.h"
#include "support/XClient.h"

namespace kalvero::test {

// A program's main window header on the tests' X server, with the window
// manager beside it: its minimise and full-screen buttons, as the screen
// shows them, after each change of the window's full-screen state. They are
// read once the program is proven to have handled the change: the close
// button, hovered after it, lights up and goes out again, so input that came
// after the change was handled and drawn. The screen, the window's place and
// its states are read by the test's X client.
class HeaderOnScreen {
  public:
    // Where the header draws its close button at a window width, in the
    // window's own coordinates; the full-screen button lies `step` to its
    // left, and the minimise button `step` further.
    struct Places {
        QRect (*close)(int width);
        int step;

        // The middle of the button `index` steps left of the close button (0
        // the close button) at a window width.
        QPoint button(int width, int index) const {
            return close(width).center() - QPoint(index * step, 0);
        }
    };

    HeaderOnScreen(const ProgramDisplay& display, XClient& client, const WindowManager& manager,
                   const std::string& window, Places places)
        : display_(display), client_(client), manager_(manager), window_(window), places_(places) {}

    // Drives the window's state from outside and checks the two buttons after
    // each change against how they look after the program's own clicks on the
    // full-screen button. The window is at `normal` size as it starts, and
    // fills the screen maximised and in full screen.
    void checkTheButtonsFollowTheWindowManager(QSize normal) {
        ASSERT_TRUE(client_.connected());
        const QRect screen(QPoint(0, 0), client_.screen());
        ASSERT_TRUE(client_.waitUntil([&] { return frame().size() == normal; }));
        // Where the window manager puts it back each time.
        const QRect placed = frame();
        parkPointer();
        // Drawn once its close button shows more than one colour.
        ASSERT_TRUE(client_.waitForPixels([&] {
            closeResting_ = buttonAt(frame(), 0);
            return !closeResting_.isNull() && !isPlain(closeResting_);
        })) << "the header was not drawn";
        Look plain;
        ASSERT_TRUE(settle(plain));

        clickFullScreenButton(true, screen);
        Look full;
        ASSERT_TRUE(settle(full));
        EXPECT_TRUE(full.minimise != plain.minimise) << "the button left minimise as it was";
        EXPECT_TRUE(full.fullScreen != plain.fullScreen) << "the button left itself as it was";
        clickFullScreenButton(false, placed);
        expectLook(plain, "after leaving full screen by the button");

        manager_.enterFullScreen(window_);
        expectLookAt(screen, full, "in full screen from outside");
        manager_.leaveFullScreen(window_);
        expectLookAt(placed, plain, "out of full screen from outside");
        manager_.maximise(window_);
        expectLookAt(screen, plain, "maximised from outside");
        manager_.unmaximise(window_);
        expectLookAt(placed, plain, "back from maximised from outside");

        // Entered by the button and left from outside, where the user met
        // the button still offering the way out.
        clickFullScreenButton(true, screen);
        expectLook(full, "in full screen by the button");
        manager_.leaveFullScreen(window_);
        expectLookAt(placed, plain, "out of full screen from outside after the button");
    }

  private:
    // The minimise and full-screen buttons as drawn.
    struct Look {
        QImage minimise;
        QImage fullScreen;
    };

    QRect frame() const { return client_.frame(window_); }

    // The button `index` steps left of the close button (0 the close button)
    // as the screen shows it, with the window at `frame`.
    QImage buttonAt(const QRect& frame, int index) const {
        if (frame.isEmpty()) {
            return {};
        }
        const QRect button = places_.close(frame.width())
                                 .translated(frame.topLeft() - QPoint(index * places_.step, 0));
        return client_.picture(button);
    }

    static bool isPlain(const QImage& image) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != image.pixel(0, 0)) {
                    return false;
                }
            }
        }
        return true;
    }

    // The pointer at the screen's bottom left, away from every header button
    // in every state of the window.
    void parkPointer() const {
        display_.runTool("xdotool",
                         {"mousemove", "2", QString::number(client_.screen().height() - 2)});
    }

    // Waits until the window lies at `expected`: the window manager may
    // have given it its new size before its new place.
    bool waitForFrame(const QRect& expected) const {
        return client_.waitUntil([&] { return frame() == expected; });
    }

    // Hovers the close button until it lights up, leaves it until it goes out
    // again, and reads the two buttons off the screen as it is then. It is
    // hovered once the program has drawn it where it lies at the window's
    // size: the server may have the window at its new size before the
    // program has laid it out, and a button moved under a still pointer is
    // not hovered.
    ::testing::AssertionResult settle(Look& look) const {
        const QRect at = frame();
        if (!client_.waitForPixels([&] { return buttonAt(at, 0) == closeResting_; })) {
            return ::testing::AssertionFailure()
                   << "the close button was not drawn at " << at.width() << "x" << at.height();
        }
        const QPoint close = places_.close(at.width()).center();
        display_.runTool("xdotool", {"mousemove", "--window", QString::fromStdString(window_),
                                     QString::number(close.x()), QString::number(close.y())});
        // Lit as it was the first time, once the window was drawn and still.
        if (!client_.waitForPixels([&] {
                const QImage button = buttonAt(at, 0);
                if (closeLit_.isNull() && !button.isNull() && button != closeResting_) {
                    closeLit_ = button;
                }
                return !closeLit_.isNull() && button == closeLit_;
            })) {
            return ::testing::AssertionFailure() << "the close button did not light up";
        }
        parkPointer();
        if (!client_.waitForPixels([&] { return buttonAt(at, 0) == closeResting_; })) {
            return ::testing::AssertionFailure() << "the close button did not go out";
        }
        look = {buttonAt(at, 2), buttonAt(at, 1)};
        return ::testing::AssertionSuccess();
    }

    // A click on the full-screen button where it is drawn, and the window
    // manager's state after it; the window at `expected` then.
    void clickFullScreenButton(bool entering, const QRect& expected) const {
        const QPoint at = places_.button(frame().width(), 1);
        display_.click(window_, at.x(), at.y());
        EXPECT_TRUE(client_.waitForState(window_, "_NET_WM_STATE_FULLSCREEN", entering))
            << "the full-screen button did not "
            << (entering ? "enter" : "leave") << " full screen";
        EXPECT_TRUE(waitForFrame(expected));
    }

    void expectLookAt(const QRect& at, const Look& expected, const char* when) const {
        EXPECT_TRUE(waitForFrame(at)) << when;
        expectLook(expected, when);
    }

    void expectLook(const Look& expected, const char* when) const {
        Look seen;
        ASSERT_TRUE(settle(seen)) << when;
        EXPECT_TRUE(seen.minimise == expected.minimise) << "the minimise button " << when;
        EXPECT_TRUE(seen.fullScreen == expected.fullScreen) << "the full-screen button " << when;
    }

    const ProgramDisplay& display_;
    XClient& client_;
    const WindowManager& manager_;
    std::string window_;
    Places places_;
    QImage closeResting_;
    mutable QImage closeLit_;
};

}  // namespace kalvero::test
