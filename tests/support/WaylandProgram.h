#pragma once

#include <gtest/gtest.h>
#include <signal.h>

#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "support/ClientRequests.h"
#include "support/ProgramLaunch.h"
#include "support/WaylandDisplay.h"

namespace kalvero::test {

// One of the suite's programs started on a test's Wayland compositor, as a
// user starts it on a Wayland desktop, with its main window shown; its
// window dragged by the mouse where it is drawn. Ends it (SIGTERM) when the
// test has not.
class WaylandProgram {
  public:
    WaylandProgram(const WaylandDisplay& display, const std::string& program,
                   const std::string& simSocket)
        : display_(display),
          process_(launchProgram(
              program, simSocket, env("KALVERO_RESOURCES"),
              [&display](QProcessEnvironment& e) {
                  display.addTo(e);
                  e.insert(ClientRequests::kVariable, ClientRequests::kValue);
              },
              false, output_.filePath("output.log"))),
          requests_(output_.filePath("output.log")),
          window_(display.waitForWindows(process_->processId(), 1)) {
        EXPECT_TRUE(window_) << "no window; the program "
                             << (process_->state() == QProcess::Running
                                     ? std::string("runs")
                                     : "ended with " + std::to_string(process_->exitCode()));
    }
    ~WaylandProgram() {
        if (process_->state() != QProcess::NotRunning) {
            endBySignal(*process_, SIGTERM);
        }
    }
    WaylandProgram(const WaylandProgram&) = delete;
    WaylandProgram& operator=(const WaylandProgram&) = delete;

    qint64 pid() const { return process_->processId(); }
    const WaylandDisplay::Window& window() const { return window_; }
    QRect frame() const { return display_.frameOf(window_); }
    // What it has asked its compositor for.
    ClientRequests& requests() { return requests_; }

    // A drag from `from` of the main window by `by` moves the window with
    // the pointer: the program hands it to the compositor's interactive move,
    // once, as soon as the pointer has moved (an eighth of the way, in two
    // motions that both reach the program before the compositor takes the
    // pointer), and from there on the window follows the pointer to the end.
    ::testing::AssertionResult dragMoves(const char* what, QPoint from, QPoint by) {
        const QRect before = frame();
        const QPoint step = by / 8;
        const QPoint expected = before.topLeft() + by - step;
        return dragged(what, from, step, by, "move", [&](const QRect& now) {
            return now.topLeft() == expected && now.size() == before.size();
        }) << ", from " << describe(before) << " expected at " << expected.x() << ","
           << expected.y();
    }

    // A drag from `from` of the main window by `by` resizes it there: the
    // program hands the press to the compositor's interactive resize, and
    // the window grows with the pointer. The drag ends once the program has
    // drawn the window at its new size: the compositor, which lays out what
    // the program draws, then has no change of size in flight that later
    // input would race.
    ::testing::AssertionResult dragResizes(const char* what, QPoint from, QPoint by) {
        const QRect before = frame();
        const QRect expected = before.adjusted(0, 0, by.x(), by.y());
        return dragged(what, from, {}, by, "resize",
                       [&](const QRect& now) {
                           return now == expected && requests_.drawnSize() == expected.size();
                       })
               << ", expected " << describe(expected);
    }

    // A double click at `at` of the main window brings it into full screen
    // or out of it, as `fullScreen` says: the compositor shows it so, and
    // the program has taken the new size (the screen's, or another when it
    // leaves full screen) and drawn the window at it, which the compositor
    // waits for before it shows the window there. The clicks go where the
    // program has the pointer, so that none is lost to a window that the
    // compositor has yet to show where its tree already has it.
    ::testing::AssertionResult doubleClickTo(QPoint at, bool fullScreen) {
        requests_.forget();
        if (!pointAt(at)) {
            return ::testing::AssertionFailure()
                   << "the program never had the pointer at " << at.x() << "," << at.y()
                   << " of its window " << describe(frame());
        }
        display_.doubleClick(window_, at);
        if (waitForReal([&] {
                const QSize drawn = requests_.drawnSize();
                return display_.fullScreen(window_) == fullScreen && !drawn.isEmpty() &&
                       (drawn == WaylandDisplay::kScreen) == fullScreen;
            })) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "a double click at " << at.x() << "," << at.y() << " did not bring the window "
               << (fullScreen ? "into" : "out of") << " full screen";
    }

    // Moves the pointer to `at` of the main window and waits until the
    // program has it there: the compositor then sends input at that place
    // of the screen to that place of the window. A window the compositor
    // has yet to show where its tree has it (a new size or place not yet
    // drawn) takes the pointer only once the pointer moves over it again.
    bool pointAt(QPoint at) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            const QPoint target = frame().topLeft() + at;
            // From the next pixel: a pointer already at the target would
            // send no motion.
            display_.moveTo(target + QPoint(at.x() > 0 ? -1 : 1, 0));
            display_.moveTo(target);
            if (waitForReal([&] { return requests_.pointerAt(at); }, 30)) {
                return true;
            }
        }
        return false;
    }

    static std::string describe(const QRect& frame) {
        return std::to_string(frame.width()) + "x" + std::to_string(frame.height()) + "+" +
               std::to_string(frame.x()) + "+" + std::to_string(frame.y());
    }

  private:
    // The drag is handed over once the program has asked the compositor to
    // take it and the compositor has taken the pointer from the program.
    // A window just mapped on a loaded machine may not take the first press
    // yet: while the program has not handed the drag over, the drag is made
    // again from where the window is.
    template <typename Expected>
    ::testing::AssertionResult dragged(const char* what, QPoint from, QPoint step, QPoint by,
                                       const char* request, Expected expected) {
        QRect now;
        bool asked = false;
        for (int attempt = 0; attempt < 3 && !asked; ++attempt) {
            requests_.forget();
            const bool came = display_.drag(
                window_, from, step, by,
                [&] {
                    asked = requests_.sent("xdg_toplevel", request);
                    return asked && requests_.pointerLeft();
                },
                [&] {
                    now = frame();
                    return expected(now);
                });
            // Asked again, the compositor would start the drag again from
            // wherever the pointer is then, also once it is released.
            const int asks = requests_.count("xdg_toplevel", request);
            if (came && asks != 1) {
                return ::testing::AssertionFailure()
                       << what << ": the program asked the compositor " << asks
                       << " times to take one drag for an interactive " << request;
            }
            if (came) {
                return ::testing::AssertionSuccess();
            }
        }
        now = frame();
        return ::testing::AssertionFailure()
               << what << ": the program " << (asked ? "asked" : "did not ask")
               << " the compositor for an interactive " << request << "; the window is "
               << describe(now);
    }

    const WaylandDisplay& display_;
    // Where the program's output and its protocol log go: a file, which
    // never fills as a pipe does while the test waits on the compositor.
    QTemporaryDir output_;
    std::unique_ptr<QProcess> process_;
    ClientRequests requests_;
    WaylandDisplay::Window window_;
};

}  // namespace kalvero::test
