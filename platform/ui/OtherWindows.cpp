#include "platform/ui/OtherWindows.h"

#include <QApplication>
#include <QWidget>

#include "platform/ui/ModalSession.h"

namespace kalvero::platform {

bool OtherWindows::areUp(const QWidget* mainWindow) {
    if (ModalSession::depth() > 0) {
        return true;
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = top->windowType();
        if (top != mainWindow && top->isVisible() && type != Qt::Popup && type != Qt::ToolTip &&
            type != Qt::Tool) {
            return true;
        }
    }
    return false;
}

}  // namespace kalvero::platform
