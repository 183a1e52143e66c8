/*
 * Narrows Qt's list of top-level widgets to visible ordinary windows; a running modal session
 * settles areUp() before that list is built.
 */
#include "platform/ui/OtherWindows.h"

#include <QApplication>
#include <QWidget>

#include "platform/ui/ModalSession.h"

namespace kalvero::platform {

bool OtherWindows::areUp(const QWidget* mainWindow) {
    return ModalSession::depth() > 0 || !shown(mainWindow).empty();
}

std::vector<QWidget*> OtherWindows::shown(const QWidget* mainWindow) {
    std::vector<QWidget*> windows;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = top->windowType();
        // With a null `mainWindow` this first test excludes nothing, so the main window counts
        // too.
        if (top != mainWindow && top->isVisible() && type != Qt::Popup && type != Qt::ToolTip &&
            type != Qt::Tool) {
            windows.push_back(top);
        }
    }
    return windows;
}

}  // namespace kalvero::platform
