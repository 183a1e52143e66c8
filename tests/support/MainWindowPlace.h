#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devsim/ServerProcess.h"
#include "platform/core/Folders.h"

#include "support/HeaderOnScreen.h"
#include "support/ProgramDisplay.h"
#include "support/ProgramLaunch.h"
#include "support/WindowManager.h"
#include "support/XClient.h"

namespace kalvero::test {

// A program started on a private X server under the window manager, with
// the simulator's device `deviceLine`, no window placement kept from an
// earlier run; its main window once shown.
class ProgramOnDisplay {
  public:
    ProgramOnDisplay(const char* programVariable, const std::string& deviceLine) {
        for (const auto& folder :
             {platform::Folders::sharedFolder(), platform::Folders::olderProgramFolder()}) {
            std::filesystem::remove_all(*folder);
        }
        server_ = startSimulator(deviceLine);
        EXPECT_TRUE(server_->running());
        program_ = launchProgram(env(programVariable), server_->socketPath(),
                                 env("KALVERO_RESOURCES"),
                                 [this](QProcessEnvironment& e) { display.addTo(e); });
        window = display.waitForWindows(program_->processId(), 1);
        EXPECT_FALSE(window.empty()) << programVariable << " showed no window";
    }
    ~ProgramOnDisplay() {
        if (program_->state() != QProcess::NotRunning) {
            endBySignal(*program_, SIGTERM);
        }
    }
    ProgramOnDisplay(const ProgramOnDisplay&) = delete;
    ProgramOnDisplay& operator=(const ProgramOnDisplay&) = delete;

    ProgramDisplay display;
    XClient x{display};
    WindowManager manager{display, x};
    std::string window;

  private:
    std::unique_ptr<devsim::ServerProcess> server_;
    std::unique_ptr<QProcess> program_;
};

inline std::string describeFrame(const QRect& frame) {
    return std::to_string(frame.width()) + "x" + std::to_string(frame.height()) + "+" +
           std::to_string(frame.x()) + "+" + std::to_string(frame.y());
}

// A main window opened by a program that kept no frame from an earlier run
// stands in the middle of the screen, whose whole is free for windows on
// the tests' X server (nothing keeps a part of it for itself).
inline ::testing::AssertionResult opensInTheMiddle(XClient& x, const std::string& window,
                                                   QSize size) {
    const QSize screen = ProgramDisplay::kScreen;
    const QRect expected(QPoint((screen.width() - size.width()) / 2,
                                (screen.height() - size.height()) / 2),
                         size);
    QRect frame;
    if (!x.waitUntil([&] {
            frame = x.frame(window);
            return frame == expected;
        })) {
        return ::testing::AssertionFailure() << "the window opened at " << describeFrame(frame)
                                             << ", expected " << describeFrame(expected);
    }
    return ::testing::AssertionSuccess();
}

// A main window that fills the screen, in full screen or maximised, dragged
// on the tests' X server as a user who forgets that it fills the screen
// drags it: by its header, by its body, and from where its right edge lies,
// 150 to the left. The window system holds such a window in place, and so does the
// program: the window keeps its state, its place and the frame it had
// before, and its header's buttons do what they show. A click on the header
// after the drag proves that the program has handled the drag: the program
// takes its input in order, and the window manager its requests.
class DragInPlace {
  public:
    // Where a drag starts, in the window filling the screen.
    struct Press {
        const char* what;
        QPoint at;
    };

    // The window opens at `opened`; `header` places its buttons; the drags
    // start on a bare place of the header and of the body.
    DragInPlace(const ProgramDisplay& display, const WindowManager& manager, XClient& x,
                QSize opened, HeaderOnScreen::Places header, QPoint bareHeader, QPoint bareBody)
        : display_(display),
          manager_(manager),
          x_(x),
          opened_(opened),
          header_(header),
          presses_{{"a drag on the header", bareHeader},
                   {"a drag on the body", bareBody},
                   {"a drag from where the right edge lies",
                    {kScreen.width() - 3, kScreen.height() / 2}}} {}

    // Put in full screen by the header's button; after each drag the same
    // button, drawn where the full-screen window has it, takes the window
    // out of full screen to the frame it had before.
    void checkFullScreen(const std::string& window) const {
        const QRect normal = opened(window);
        for (const Press& press : presses_) {
            SCOPED_TRACE(press.what);
            clickAt(window, normal.width(), kFullScreen);
            ASSERT_TRUE(x_.waitUntil([&] { return inState(window, kFull) && fillsScreen(window); }))
                << "the full-screen button did not put the window in full screen";
            dragLeft(window, press.at);
            clickAt(window, kScreen.width(), kFullScreen);
            QRect frame;
            EXPECT_TRUE(x_.waitUntil([&] {
                frame = x_.frame(window);
                return !inState(window, kFull) && frame == normal;
            })) << "after the drag the full-screen button left the window "
                << statesOf(window) << " at " << describeFrame(frame) << ", expected "
                << describeFrame(normal) << " out of full screen";
        }
    }

    // Maximised by the window manager; after each drag the header's minimise
    // button minimises the window, and given back it is still maximised over
    // the whole screen; taken back from maximised, it has its frame from
    // before. The window is given back and its state changed as soon as the
    // window manager has minimised it, as a quick user does: a program still
    // busy then hears of it all late, and its button must work all the same.
    void checkMaximised(const std::string& window) const {
        const QRect normal = opened(window);
        for (const Press& press : presses_) {
            SCOPED_TRACE(press.what);
            manager_.maximise(window);
            ASSERT_TRUE(x_.waitUntil([&] { return fillsScreen(window); }));
            dragLeft(window, press.at);
            clickAt(window, kScreen.width(), kMinimise);
            ASSERT_TRUE(x_.waitUntil([&] { return inState(window, kHidden); }))
                << "the minimise button did not minimise the window";
            manager_.activate(window);
            QRect frame;
            EXPECT_TRUE(x_.waitUntil([&] {
                frame = x_.frame(window);
                return !inState(window, kHidden) && inState(window, kMaximised) &&
                       frame == QRect(QPoint(0, 0), kScreen);
            })) << "after the drag the window is "
                << statesOf(window) << " at " << describeFrame(frame)
                << ", expected maximised over the screen";
            manager_.unmaximise(window);
            EXPECT_TRUE(x_.waitUntil([&] {
                frame = x_.frame(window);
                return frame == normal;
            })) << "taken back from maximised the window is at "
                << describeFrame(frame) << ", expected " << describeFrame(normal);
            // Shaped to it, the program has caught up before the next change:
            // one that still shapes the window to a size it has left would
            // cut it under the next press.
            EXPECT_TRUE(x_.waitForWholeShape(window, normal.size()));
        }
    }

  private:
    // The header's buttons, by their steps left of the close button.
    enum HeaderButton { kClose, kFullScreen, kMinimise };

    static constexpr QSize kScreen = ProgramDisplay::kScreen;
    static constexpr const char* kFull = "_NET_WM_STATE_FULLSCREEN";
    static constexpr const char* kMaximised = "_NET_WM_STATE_MAXIMIZED_VERT";
    static constexpr const char* kHidden = "_NET_WM_STATE_HIDDEN";

    QRect opened(const std::string& window) const {
        EXPECT_TRUE(x_.waitForWholeShape(window, opened_));
        return x_.frame(window);
    }

    // Pressed at `from`, moved 150 to the left and released there.
    void dragLeft(const std::string& window, QPoint from) const {
        awaitPressable(window, from);
        display_.drag(x_.frame(window).topLeft() + from, {-150, 0}, [] { return true; },
                      [this](const std::function<bool()>& done) { return x_.waitUntil(done); });
    }

    // Waits until the program has shaped the window to its size and a
    // press at `at` in it reaches it. Just made to fill the screen, the
    // window takes presses beyond its former size only once its program has
    // shaped it to the new one, as a user sees it drawn there only then; a
    // press before falls on the desktop, and the window manager takes the
    // keyboard from the window.
    void awaitPressable(const std::string& window, QPoint at) const {
        QRect frame;
        EXPECT_TRUE(x_.waitUntil([&] {
            frame = x_.frame(window);
            return x_.shape(window) == QRect(QPoint(0, 0), frame.size()) &&
                   x_.reaches(window, frame.topLeft() + at);
        })) << "a press at " << at.x() << "," << at.y() << " of the window at "
            << describeFrame(frame) << " does not reach it";
    }

    QPoint button(int width, HeaderButton button) const {
        return header_.button(width, button);
    }

    void clickAt(const std::string& window, int width, HeaderButton which) const {
        const QPoint at = button(width, which);
        awaitPressable(window, at);
        display_.click(window, at.x(), at.y());
    }

    bool fillsScreen(const std::string& window) const {
        return x_.frame(window) == QRect(QPoint(0, 0), kScreen);
    }

    bool inState(const std::string& window, const char* state) const {
        return x_.hasState(window, state);
    }

    // The states the window manager has `window` in, of those checked here.
    std::string statesOf(const std::string& window) const {
        std::string named;
        for (const char* state : {kFull, kMaximised, kHidden}) {
            if (inState(window, state)) {
                named += std::string(named.empty() ? "" : ", ") + state;
            }
        }
        return named.empty() ? "in no state" : "in " + named;
    }

    const ProgramDisplay& display_;
    const WindowManager& manager_;
    XClient& x_;
    QSize opened_;
    HeaderOnScreen::Places header_;
    std::vector<Press> presses_;
};

}  // namespace kalvero::test
