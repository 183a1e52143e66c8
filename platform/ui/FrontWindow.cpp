#include "platform/ui/FrontWindow.h"

#include <QApplication>
#include <QWidget>

#include "platform/ui/OtherWindows.h"

namespace kalvero::platform {

void FrontWindow::bringForward(QWidget& mainWindow) {
    if (mainWindow.isMinimized()) {
        // Back to its size before it was minimised: full screen or maximised stays.
        mainWindow.setWindowState(mainWindow.windowState() & ~Qt::WindowMinimized);
    }
    mainWindow.raise();
    QWidget* modal = QApplication::activeModalWidget();
    for (QWidget* window : OtherWindows::shown(&mainWindow)) {
        if (window != modal) {
            window->raise();
        }
    }
    QWidget& front = modal != nullptr ? *modal : mainWindow;
    front.raise();
    front.activateWindow();
}

}  // namespace kalvero::platform
