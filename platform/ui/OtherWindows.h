#pragma once

#include <vector>

class QWidget;

namespace kalvero::platform {

// Whether the user is busy in a window other than an application's main one:
// a modal session runs, or another ordinary top-level window is on screen.
// Popups, tool tips and tool windows do not count: they close on their own.
class OtherWindows {
  public:
    static bool areUp(const QWidget* mainWindow);
    // The ordinary top-level windows on screen other than `mainWindow`.
    static std::vector<QWidget*> shown(const QWidget* mainWindow);
};

}  // namespace kalvero::platform
