#pragma once

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "support/ProgramDisplay.h"
#include "support/ProgramLaunch.h"

namespace kalvero::test {

// A window manager (openbox) on a test's private X server, as on a desktop:
// it stacks the programs' windows and gives the keyboard to the one that
// asks for it (_NET_ACTIVE_WINDOW), so a test can see which program the user
// has in front, and it maximises a window or puts it in full screen and back
// when a task bar or a key binding asks it to. A test that asks it so links
// libxcb.
class WindowManager {
  public:
    explicit WindowManager(const ProgramDisplay& display) : display_(display) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", QString::fromStdString(display.name()));
        // Its theme lies in the system's data folders, which the tests'
        // private XDG_DATA_DIRS hides; without one it does not start.
        environment.insert("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
        manager_.setProcessEnvironment(environment);
        manager_.start("openbox", {"--sm-disable"});
        EXPECT_TRUE(manager_.waitForStarted(30000)) << "openbox could not start";
        // It serves once it has named itself on the root window.
        EXPECT_TRUE(waitForReal([&] {
            return display_.runTool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"})
                       .find("window id") != std::string::npos;
        }));
    }
    ~WindowManager() {
        manager_.terminate();
        manager_.waitForFinished(30000);
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // The window that has the keyboard, as the server names windows (the
    // form ProgramDisplay::windowsOf gives); empty when none.
    std::string activeWindow() const {
        std::string window = display_.runTool("xdotool", {"getactivewindow"});
        while (!window.empty() && (window.back() == '\n' || window.back() == ' ')) {
            window.pop_back();
        }
        return window;
    }

    // Whether `upper` lies above `lower` in the manager's stacking order.
    bool isAbove(const std::string& upper, const std::string& lower) const {
        // Bottom first: "_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x..., 0x...".
        const QString order = QString::fromStdString(
            display_.runTool("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"}));
        QList<qulonglong> stack;
        for (const QString& item : order.section('#', 1).split(',', Qt::SkipEmptyParts)) {
            stack.append(item.trimmed().toULongLong(nullptr, 16));
        }
        const auto at = [&](const std::string& window) {
            return stack.indexOf(QString::fromStdString(window).toULongLong());
        };
        return at(upper) >= 0 && at(lower) >= 0 && at(upper) > at(lower);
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

    // The states the manager has `window` in, as xprop writes them
    // ("_NET_WM_STATE(ATOM) = _NET_WM_STATE_FULLSCREEN, ...").
    std::string statesOf(const std::string& window) const {
        return display_.runTool("xprop", {"-id", QString::fromStdString(window), "_NET_WM_STATE"});
    }

  private:
    // The states a request names (two at most), as the manager writes them.
    using States = std::pair<const char*, const char*>;
    static constexpr States kMaximised{"_NET_WM_STATE_MAXIMIZED_VERT",
                                       "_NET_WM_STATE_MAXIMIZED_HORZ"};
    static constexpr States kFullScreen{"_NET_WM_STATE_FULLSCREEN", nullptr};

    // Asks for `states` on (`on`) or off and waits until the manager has the
    // first so. A window just mapped on a loaded machine was seen not to be
    // maximised on the first request: the manager is asked again while it
    // has not.
    void setState(const std::string& window, bool on, States states) const {
        bool done = false;
        for (int attempt = 0; attempt < 6 && !done; ++attempt) {
            requestState(window, on, states);
            done = waitForReal(
                [&] { return (statesOf(window).find(states.first) != std::string::npos) == on; },
                10);
        }
        EXPECT_TRUE(done) << "the window manager did not turn " << states.first
                          << (on ? " on" : " off");
    }

    void requestState(const std::string& window, bool on, States states) const {
        int screen = 0;
        xcb_connection_t* connection = xcb_connect(display_.name().c_str(), &screen);
        if (xcb_connection_has_error(connection) != 0) {
            ADD_FAILURE() << "no connection to the X server " << display_.name();
            xcb_disconnect(connection);
            return;
        }
        const auto atom = [connection](const char* name) {
            if (name == nullptr) {
                return xcb_atom_t{XCB_ATOM_NONE};
            }
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
                connection,
                xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
                nullptr);
            const xcb_atom_t found = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
            std::free(reply);
            return found;
        };
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = static_cast<xcb_window_t>(std::stoul(window));
        message.type = atom("_NET_WM_STATE");
        message.data.data32[0] = on ? 1 : 0;  // added or removed
        message.data.data32[1] = atom(states.first);
        message.data.data32[2] = atom(states.second);
        message.data.data32[3] = 2;  // a task bar or the user asks
        xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        xcb_send_event(connection, 0, root->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
        xcb_disconnect(connection);
    }

    const ProgramDisplay& display_;
    QProcess manager_;
};

}  // namespace kalvero::test
