#pragma once

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "support/ProgramDisplay.h"
#include "support/ProgramLaunch.h"
#include "support/WindowManager.h"

namespace kalvero::test {

// A program's main window header on the tests' X server, with the window
// manager beside it: its minimise and full-screen buttons, as the screen
// shows them, after each change of the window's full-screen state. They are
// read once the program is proven to have handled the change: the close
// button, hovered after it, lights up and goes out again, so input that came
// after the change was handled and drawn. The screen and the window's place
// are read from the server directly, as a test that links libxcb does: an
// outside tool for each look would take seconds on a loaded machine.
class HeaderOnScreen {
  public:
    // Where the header draws its close button at a window width, in the
    // window's own coordinates; the full-screen button lies `step` to its
    // left, and the minimise button `step` further.
    struct Places {
        QRect (*close)(int width);
        int step;
    };

    HeaderOnScreen(const ProgramDisplay& display, const WindowManager& manager,
                   const std::string& window, Places places)
        : display_(display),
          manager_(manager),
          window_(window),
          id_(static_cast<xcb_window_t>(std::stoul(window))),
          places_(places),
          server_(xcb_connect(display.name().c_str(), nullptr), &xcb_disconnect) {
        if (xcb_connection_has_error(server_.get()) == 0) {
            root_ = xcb_setup_roots_iterator(xcb_get_setup(server_.get())).data;
        }
    }

    // Drives the window's state from outside and checks the two buttons after
    // each change against how they look after the program's own clicks on the
    // full-screen button. The window is at `normal` size as it starts, and
    // fills the screen maximised and in full screen.
    void checkTheButtonsFollowTheWindowManager(QSize normal) {
        ASSERT_NE(root_, nullptr) << "no connection to the X server " << display_.name();
        const QSize screen(root_->width_in_pixels, root_->height_in_pixels);
        ASSERT_TRUE(waitForSize(normal));
        parkPointer();
        // Drawn once its close button shows more than one colour.
        ASSERT_TRUE(waitForReal([&] {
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
        clickFullScreenButton(false, normal);
        expectLook(plain, "after leaving full screen by the button");

        manager_.enterFullScreen(window_);
        expectLookAt(screen, full, "in full screen from outside");
        manager_.leaveFullScreen(window_);
        expectLookAt(normal, plain, "out of full screen from outside");
        manager_.maximise(window_);
        expectLookAt(screen, plain, "maximised from outside");
        manager_.unmaximise(window_);
        expectLookAt(normal, plain, "back from maximised from outside");

        // Entered by the button and left from outside, where the user met
        // the button still offering the way out.
        clickFullScreenButton(true, screen);
        expectLook(full, "in full screen by the button");
        manager_.leaveFullScreen(window_);
        expectLookAt(normal, plain, "out of full screen from outside after the button");
    }

  private:
    // The minimise and full-screen buttons as drawn.
    struct Look {
        QImage minimise;
        QImage fullScreen;
    };

    // Where the server has the window on the screen; empty when it has none.
    QRect frame() const {
        xcb_connection_t* server = server_.get();
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> size(
            xcb_get_geometry_reply(server, xcb_get_geometry(server, id_), nullptr), &std::free);
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> place(
            xcb_translate_coordinates_reply(
                server, xcb_translate_coordinates(server, id_, root_->root, 0, 0), nullptr),
            &std::free);
        if (!size || !place) {
            return {};
        }
        return {place->dst_x, place->dst_y, size->width, size->height};
    }

    // The button `index` steps left of the close button (0 the close button)
    // as the screen shows it, with the window at `frame`.
    QImage buttonAt(const QRect& frame, int index) const {
        if (frame.isEmpty()) {
            return {};
        }
        const QRect button = places_.close(frame.width())
                                 .translated(frame.topLeft() - QPoint(index * places_.step, 0));
        xcb_connection_t* server = server_.get();
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
            xcb_get_image_reply(
                server,
                xcb_get_image(server, XCB_IMAGE_FORMAT_Z_PIXMAP, root_->root,
                              static_cast<int16_t>(button.x()), static_cast<int16_t>(button.y()),
                              static_cast<uint16_t>(button.width()),
                              static_cast<uint16_t>(button.height()), ~0U),
                nullptr),
            &std::free);
        // The tests' server keeps 24-bit colour in 32-bit pixels.
        if (!image || image->depth != 24) {
            return {};
        }
        const int bytes = xcb_get_image_data_length(image.get());
        return QImage(xcb_get_image_data(image.get()), button.width(), button.height(),
                      bytes / button.height(), QImage::Format_RGB32)
            .copy();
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
                         {"mousemove", "2", QString::number(root_->height_in_pixels - 2)});
    }

    bool waitForSize(QSize size) const {
        return waitForReal([&] { return frame().size() == size; });
    }

    // Hovers the close button until it lights up, leaves it until it goes out
    // again, and reads the two buttons off the screen as it is then.
    ::testing::AssertionResult settle(Look& look) const {
        const QRect at = frame();
        const QPoint close = places_.close(at.width()).center();
        display_.runTool("xdotool", {"mousemove", "--window", QString::fromStdString(window_),
                                     QString::number(close.x()), QString::number(close.y())});
        // Lit as it was the first time, once the window was drawn and still.
        if (!waitForReal([&] {
                const QImage button = buttonAt(at, 0);
                if (closeLit_.isNull() && !button.isNull() && button != closeResting_) {
                    closeLit_ = button;
                }
                return !closeLit_.isNull() && button == closeLit_;
            })) {
            return ::testing::AssertionFailure() << "the close button did not light up";
        }
        parkPointer();
        if (!waitForReal([&] { return buttonAt(at, 0) == closeResting_; })) {
            return ::testing::AssertionFailure() << "the close button did not go out";
        }
        look = {buttonAt(at, 2), buttonAt(at, 1)};
        return ::testing::AssertionSuccess();
    }

    // A click on the full-screen button where it is drawn, and the window
    // manager's state after it; the window at `size` then.
    void clickFullScreenButton(bool entering, QSize size) const {
        const QPoint at = places_.close(frame().width()).center() - QPoint(places_.step, 0);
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
    xcb_window_t id_;
    Places places_;
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> server_;
    xcb_screen_t* root_ = nullptr;
    QImage closeResting_;
    mutable QImage closeLit_;
};

}  // namespace kalvero::test
