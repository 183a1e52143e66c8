#include "platform/ui/Minimise.h"

#include <QWidget>

namespace kalvero::platform {

void Minimise::toTaskBar(QWidget& window) {
    if (window.isMinimized()) {
        // Shown though Qt holds it minimised: taking the flag off makes the
        // request below a change again, and keeps maximised or full screen.
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    }
    window.showMinimized();
}

}  // namespace kalvero::platform
