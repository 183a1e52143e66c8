#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <string>
#include <utility>

#include "support/ProgramDisplay.h"
#include "support/XClient.h"

namespace kalvero::test {

// A window manager (openbox) on a test's private X server, as on a desktop:
// it stacks the programs' windows and gives the keyboard to the one that
// asks for it (_NET_ACTIVE_WINDOW), so a test can see which program the user
// has in front, and it maximises a window or puts it in full screen and back
// when a task bar or a key binding asks it to. The test's X client reads what
// it does and asks it as a task bar does.
class WindowManager {
  public:
    WindowManager(const ProgramDisplay& display, XClient& client)
        : display_(display), client_(client) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", QString::fromStdString(display.name()));
        // Its theme lies in the system's data folders, which the tests'
        // private XDG_DATA_DIRS hides; without one it does not start.
        environment.insert("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
        manager_.setProcessEnvironment(environment);
        manager_.start("openbox", {"--sm-disable"});
        EXPECT_TRUE(manager_.waitForStarted(30000)) << "openbox could not start";
        // It serves once it has named itself on the root window.
        EXPECT_TRUE(client_.waitUntil([&] { return client_.managerServes(); }))
            << "openbox did not start serving";
    }
    ~WindowManager() {
        manager_.terminate();
        manager_.waitForFinished(30000);
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // The window that has the keyboard, as the server names windows (the
    // form ProgramDisplay::windowsOf gives); empty when none.
    std::string activeWindow() const { return client_.activeWindow(); }

    // Whether `upper` lies above `lower` in the manager's stacking order.
    bool isAbove(const std::string& upper, const std::string& lower) const {
        return client_.isAbove(upper, lower);
    }

    // Brings `window` to the front and gives it the keyboard, as a click on
    // it does.
    void activate(const std::string& window) const {
        display_.runTool("xdotool", {"windowactivate", "--sync", QString::fromStdString(window)});
    }

    // Asks the manager to maximise `window` (_NET_WM_STATE), as a task bar
    // does, and waits until it has; the window's program hears of it from
    // the manager.
    void maximise(const std::string& window) const { setState(window, true, kMaximised); }
    // Asks it to take `window` back from maximised, and waits until it has.
    void unmaximise(const std::string& window) const { setState(window, false, kMaximised); }
    // Asks it to put `window` in full screen, as its key binding does, and
    // waits until it has.
    void enterFullScreen(const std::string& window) const { setState(window, true, kFullScreen); }
    // Asks it to take `window` out of full screen, and waits until it has.
    void leaveFullScreen(const std::string& window) const { setState(window, false, kFullScreen); }

  private:
    // The states a request names (two at most), as the manager writes them.
    using States = std::pair<const char*, const char*>;
    static constexpr States kMaximised{"_NET_WM_STATE_MAXIMIZED_VERT",
                                       "_NET_WM_STATE_MAXIMIZED_HORZ"};
    static constexpr States kFullScreen{"_NET_WM_STATE_FULLSCREEN", nullptr};

    // Asks for `states` on (`on`) or off once and waits until the manager
    // has the first so: it answers every request that reaches the server.
    void setState(const std::string& window, bool on, States states) const {
        client_.requestState(window, on, states.first, states.second);
        EXPECT_TRUE(client_.waitForState(window, states.first, on, kAnswer))
            << "the window manager did not turn " << states.first << (on ? " on" : " off");
    }

    // Ample for an answer on a loaded machine.
    static constexpr int kAnswer = 60;

    const ProgramDisplay& display_;
    XClient& client_;
    QProcess manager_;
};

}  // namespace kalvero::test
