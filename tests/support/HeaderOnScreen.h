#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <string>
#include <utility>

#include "support/ProgramDisplay.h"
#include "support/ProgramLaunch.h"
#include "support/ScreenPicture.h"
#include "support/WindowManager.h"

namespace kalvero::test {

// A program's main window header on the tests' X server, with the window
// manager beside it: its minimise and full-screen buttons, as the screen
// shows them, after each change of the window's full-screen state. They are
// read once the program is proven to have handled the change: the close
// button, hovered after it, lights up and goes out again, so input that came
// after the change was handled and drawn.
class HeaderOnScreen {
  public:
    // Where the header draws its close button at a window width, in the
    // window's own coordinates; the full-screen button lies `step` to its
    // left, and the minimise button `step` further.
    struct Places {
        QRect (*close)(int width);
        int step;
    };

    HeaderOnScreen(const ProgramDisplay& display, const WindowManager& manager, std::string window,
                   Places places)
        : display_(display), manager_(manager), window_(std::move(window)), places_(places) {}

    // Drives the window's state from outside and checks the two buttons after
    // each change against how they look after the program's own clicks on the
    // full-screen button. The window is at `normal` size as it starts, and
    // fills the screen maximised and in full screen.
    void checkTheButtonsFollowTheWindowManager(QSize normal) {
        screen_ = screenPicture(display_).size();
        ASSERT_FALSE(screen_.isEmpty());
        ASSERT_TRUE(waitForSize(normal));
        parkPointer();
        // Drawn once its close button shows more than one colour.
        ASSERT_TRUE(waitForReal([&] {
            const QImage shot = screenPicture(display_);
            closeResting_ = buttonAt(shot, 0);
            return !closeResting_.isNull() && !isPlain(closeResting_);
        })) << "the header was not drawn";
        Look plain;
        ASSERT_TRUE(settle(plain));

        clickFullScreenButton(true, screen_);
        Look full;
        ASSERT_TRUE(settle(full));
        EXPECT_TRUE(full.minimise != plain.minimise) << "the button left minimise as it was";
        EXPECT_TRUE(full.fullScreen != plain.fullScreen) << "the button left itself as it was";
        clickFullScreenButton(false, normal);
        expectLook(plain, "after leaving full screen by the button");

        manager_.enterFullScreen(window_);
        expectLookAt(screen_, full, "in full screen from outside");
        manager_.leaveFullScreen(window_);
        expectLookAt(normal, plain, "out of full screen from outside");
        manager_.maximise(window_);
        expectLookAt(screen_, plain, "maximised from outside");
        manager_.unmaximise(window_);
        expectLookAt(normal, plain, "back from maximised from outside");

        // Entered by the button and left from outside: the next click on the
        // button enters full screen again.
        clickFullScreenButton(true, screen_);
        expectLook(full, "in full screen by the button");
        manager_.leaveFullScreen(window_);
        expectLookAt(normal, plain, "out of full screen from outside after the button");
        clickFullScreenButton(true, screen_);
        expectLook(full, "in full screen by the button once more");
    }

  private:
    // The minimise and full-screen buttons as drawn.
    struct Look {
        QImage minimise;
        QImage fullScreen;
    };

    // The button `index` steps left of the close button (0 the close button)
    // in a picture of the screen, at the window's place and width then.
    QImage buttonAt(const QImage& shot, int index) const {
        const QRect frame = display_.frameOf(window_);
        if (frame.isEmpty() || shot.isNull()) {
            return {};
        }
        const QRect button = places_.close(frame.width())
                                 .translated(frame.topLeft() - QPoint(index * places_.step, 0));
        return shot.copy(button);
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
        display_.runTool("xdotool", {"mousemove", "2", QString::number(screen_.height() - 2)});
    }

    bool waitForSize(QSize size) const {
        return waitForReal([&] { return display_.frameOf(window_).size() == size; });
    }

    // Hovers the close button until it lights up, leaves it until it goes out
    // again, and reads the two buttons off that last picture.
    ::testing::AssertionResult settle(Look& look) const {
        const QRect frame = display_.frameOf(window_);
        const QPoint close = places_.close(frame.width()).center();
        display_.runTool("xdotool", {"mousemove", "--window", QString::fromStdString(window_),
                                     QString::number(close.x()), QString::number(close.y())});
        // Lit as it was the first time, once the window was drawn and still.
        if (!waitForReal([&] {
                const QImage button = buttonAt(screenPicture(display_), 0);
                if (closeLit_.isNull() && !button.isNull() && button != closeResting_) {
                    closeLit_ = button;
                }
                return !closeLit_.isNull() && button == closeLit_;
            })) {
            return ::testing::AssertionFailure() << "the close button did not light up";
        }
        parkPointer();
        if (!waitForReal([&] {
                const QImage shot = screenPicture(display_);
                look = {buttonAt(shot, 2), buttonAt(shot, 1)};
                return buttonAt(shot, 0) == closeResting_;
            })) {
            return ::testing::AssertionFailure() << "the close button did not go out";
        }
        return ::testing::AssertionSuccess();
    }

    // A click on the full-screen button where it is drawn, and the window
    // manager's state after it; the window at `size` then.
    void clickFullScreenButton(bool entering, QSize size) const {
        const QRect frame = display_.frameOf(window_);
        const QPoint at = places_.close(frame.width()).center() - QPoint(places_.step, 0);
        display_.click(window_, at.x(), at.y());
        EXPECT_TRUE(waitForReal([&] {
            return (manager_.statesOf(window_).find("_NET_WM_STATE_FULLSCREEN") !=
                    std::string::npos) == entering;
        })) << "the full-screen button did not "
            << (entering ? "enter" : "leave") << " full screen";
        EXPECT_TRUE(waitForSize(size));
    }

    void expectLookAt(QSize size, const Look& expected, const char* when) const {
        EXPECT_TRUE(waitForSize(size)) << when;
        expectLook(expected, when);
    }

    void expectLook(const Look& expected, const char* when) const {
        Look seen;
        ASSERT_TRUE(settle(seen)) << when;
        EXPECT_TRUE(seen.minimise == expected.minimise) << "the minimise button " << when;
        EXPECT_TRUE(seen.fullScreen == expected.fullScreen) << "the full-screen button " << when;
    }

    const ProgramDisplay& display_;
    const WindowManager& manager_;
    std::string window_;
    Places places_;
    QSize screen_;
    QImage closeResting_;
    mutable QImage closeLit_;
};

}  // namespace kalvero::test
