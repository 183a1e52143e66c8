#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <string>

#include "support/ProgramDisplay.h"
#include "support/ProgramLaunch.h"

namespace kalvero::test {

// A window manager (openbox) on a test's private X server, as on a desktop:
// it stacks the programs' windows and gives the keyboard to the one that
// asks for it (_NET_ACTIVE_WINDOW), so a test can see which program the user
// has in front.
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

  private:
    const ProgramDisplay& display_;
    QProcess manager_;
};

}  // namespace kalvero::test
