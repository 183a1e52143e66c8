#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/OutsideProgram.h"
#include "support/ProgramLaunch.h"

namespace kalvero::test {

// A private X server (Xvfb) for the programs a process test starts: their
// windows are drawn there, and the test clicks and types into them where
// they are drawn, as a user does (xdotool), since it cannot reach their
// widgets. Each window is placed by its program; coordinates are the
// window's own.
class ProgramDisplay {
  public:
    ProgramDisplay() {
        // Display numbers far from the low ones people and scripts take for
        // their own servers; one that is taken makes the server end at once.
        for (int attempt = 0; attempt < 50 && number_.empty() && !serverMissing_; ++attempt) {
            const int display = 200 + static_cast<int>((::getpid() * 7 + attempt * 131) % 700);
            number_ = tryDisplay(display);
        }
        EXPECT_FALSE(number_.empty())
            << "no X server could start (Xvfb, of the Debian package " << packageOf("Xvfb") << ")";
        // Without xdotool no window can be found or clicked: say so once, at
        // the start, and let the waits for windows end at once.
        xdotool({"version"});
    }
    ~ProgramDisplay() {
        server_.terminate();
        server_.waitForFinished(30000);
    }
    ProgramDisplay(const ProgramDisplay&) = delete;
    ProgramDisplay& operator=(const ProgramDisplay&) = delete;

    std::string name() const { return ":" + number_; }
    // The size of its one screen.
    static constexpr QSize kScreen{1600, 1000};

    // A program started with this environment draws on this display.
    void addTo(QProcessEnvironment& environment) const {
        environment.insert("DISPLAY", QString::fromStdString(name()));
        environment.insert("QT_QPA_PLATFORM", "xcb");
    }

    // The visible windows of the process, as the server lists them.
    std::vector<std::string> windowsOf(qint64 pid) const {
        const std::string out = xdotool({"search", "--onlyvisible", "--pid", QString::number(pid)});
        std::vector<std::string> windows;
        std::size_t start = 0;
        for (std::size_t end = out.find('\n'); end != std::string::npos;
             start = end + 1, end = out.find('\n', start)) {
            windows.push_back(out.substr(start, end - start));
        }
        return windows;
    }

    // Waits until the process shows `count` windows; the newest, or empty.
    std::string waitForWindows(qint64 pid, std::size_t count) const {
        std::vector<std::string> windows;
        waitForReal([&] {
            windows = windowsOf(pid);
            return toolMissing_ || windows.size() >= count;
        });
        return windows.size() >= count ? windows.back() : std::string();
    }

    // A window the process shows now that is not among `known`, or empty.
    std::string newWindowOf(qint64 pid, const std::vector<std::string>& known) const {
        std::string found;
        for (const std::string& window : windowsOf(pid)) {
            if (std::find(known.begin(), known.end(), window) == known.end()) {
                found = window;
            }
        }
        return found;
    }

    // Waits up to `seconds` until the process shows a window not among
    // `known`; it, or empty.
    std::string waitForNewWindow(qint64 pid, const std::vector<std::string>& known,
                                 int seconds = 120) const {
        std::string found;
        waitForReal(
            [&] {
                found = newWindowOf(pid, known);
                return toolMissing_ || !found.empty();
            },
            seconds);
        return found;
    }

    // A press and release of the left button at (x, y) of `window`.
    void click(const std::string& window, int x, int y) const {
        xdotool({"mousemove", "--window", QString::fromStdString(window), QString::number(x),
                 QString::number(y), "click", "1"});
    }

    // Clicks `at` in `window` until `done` holds; whether it came. A window
    // just mapped on a loaded machine may not take the first click yet, so it
    // is clicked again while `done` has not come within a generous while.
    bool clickUntil(const std::string& window, QPoint at, const std::function<bool()>& done) const {
        for (int attempt = 0; attempt < 4; ++attempt) {
            click(window, at.x(), at.y());
            if (waitForReal(done, 30)) {
                return true;
            }
        }
        return false;
    }

    // Clicks `at` in `window` until the process shows a window not among
    // `known`; it, or empty. A click after the new window came goes nowhere
    // when that window is modal.
    std::string clickUntilNewWindow(qint64 pid, const std::string& window, QPoint at,
                                    const std::vector<std::string>& known) const {
        std::string opened;
        clickUntil(window, at, [&] {
            opened = newWindowOf(pid, known);
            return toolMissing_ || !opened.empty();
        });
        return opened;
    }

    // Clicks `at` in `window` until the process no longer shows it; whether
    // it went.
    bool clickUntilGone(qint64 pid, const std::string& window, QPoint at) const {
        return clickUntil(window, at, [&] {
            const auto shown = windowsOf(pid);
            return std::find(shown.begin(), shown.end(), window) == shown.end();
        });
    }

    // Two quick clicks of the left button at (x, y) of `window`, a double
    // click.
    void doubleClick(const std::string& window, int x, int y) const {
        xdotool({"mousemove", "--window", QString::fromStdString(window), QString::number(x),
                 QString::number(y), "click", "--repeat", "2", "--delay", "80", "1"});
    }

    // Presses the left button at `start` on the screen, moves the pointer by
    // `by` and releases it there once `arrived` holds; whether it came; each
    // wait by `wait`, which bounds it. When the press starts something the
    // window manager carries out (a resize), the pointer moves once `taken`
    // holds, the sign that the program has handed the drag over: the manager
    // starts from where the program last saw the pointer. The manager follows
    // the pointer only from when it has taken it over, so while `arrived` has
    // not come the pointer comes there again, from the pixel before.
    bool drag(QPoint start, QPoint by, const std::function<bool()>& arrived,
              const std::function<bool(const std::function<bool()>&)>& wait,
              const std::function<bool()>& taken = {}) const {
        const QPoint end = start + by;
        const auto at = [](QPoint point) {
            return QStringList{"mousemove", QString::number(point.x()), QString::number(point.y())};
        };
        xdotool(at(start) + QStringList{"mousedown", "1"});
        if (taken) {
            wait(taken);
        }
        bool came = false;
        for (int attempt = 0; attempt < 4 && !came; ++attempt) {
            xdotool(at(end - QPoint(1, 1)) + at(end));
            came = wait(arrived);
        }
        xdotool({"mouseup", "1"});
        return came;
    }

    // Gives `window` the keyboard, then presses and releases each key in turn
    // (X key names: "BackSpace", "x").
    void keys(const std::string& window, const QStringList& names) const {
        xdotool({"windowfocus", "--sync", QString::fromStdString(window)});
        xdotool(QStringList{"key"} + names);
    }

    // Gives `window` the keyboard and types `text` into it, key by key.
    void type(const std::string& window, const QString& text) const {
        xdotool({"windowfocus", "--sync", QString::fromStdString(window)});
        xdotool({"type", "--", text});
    }

    // What an X tool (xdotool) run on this display writes.
    std::string runTool(const QString& tool, const QStringList& arguments) const {
        return tryTool(tool, arguments).value_or(std::string{});
    }

  private:
    // What `tool` writes, or nothing when it could not start (its package is
    // then named once by startOutside).
    std::optional<std::string> tryTool(const QString& tool, const QStringList& arguments) const {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", QString::fromStdString(name()));
        process.setProcessEnvironment(environment);
        if (!startOutside(process, tool, arguments)) {
            return std::nullopt;
        }
        process.waitForFinished(60000);
        return process.readAllStandardOutput().toStdString();
    }

    // Starts the server on `display`; its number once it serves, else empty.
    std::string tryDisplay(int display) {
        if (!startOutside(server_, "Xvfb",
                          {":" + QString::number(display), "-displayfd", "1", "-noreset", "-screen",
                           "0", QString("%1x%2x24").arg(kScreen.width()).arg(kScreen.height()),
                           "-nolisten", "tcp"})) {
            serverMissing_ = true;
            return {};
        }
        std::string said;
        waitForReal([&] {
            server_.waitForReadyRead(100);
            said += server_.readAllStandardOutput().toStdString();
            return said.find('\n') != std::string::npos || server_.state() != QProcess::Running;
        });
        if (said.find('\n') == std::string::npos) {
            server_.waitForFinished(30000);
            return {};
        }
        return said.substr(0, said.find('\n'));
    }

    std::string xdotool(const QStringList& arguments) const {
        if (toolMissing_) {
            return {};
        }
        std::optional<std::string> said = tryTool("xdotool", arguments);
        toolMissing_ = !said;
        return said.value_or(std::string{});
    }

    QProcess server_;
    std::string number_;
    bool serverMissing_ = false;
    mutable bool toolMissing_ = false;
};

}  // namespace kalvero::test
