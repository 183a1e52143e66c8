#include "platform/ui/TransientParent.h"

#include <QWidget>
#include <QWindow>

namespace kalvero::platform {
namespace {

// The window handle of a top-level widget, made now if the widget has not
// been shown yet. Making it does not make the platform window: that happens
// when the widget is shown, and it then takes what was set here.
QWindow* handleOf(QWidget& topLevel) {
    if (topLevel.windowHandle() == nullptr) {
        topLevel.setAttribute(Qt::WA_NativeWindow);
    }
    return topLevel.windowHandle();
}

}  // namespace

void TransientParent::set(QWidget& window, QWidget* owner) {
    // An owner never shown has no window the window system knows.
    QWindow* parent = nullptr;
    if (owner != nullptr && owner->window() != &window) {
        parent = owner->window()->windowHandle();
    }
    if (QWindow* handle = handleOf(window); handle != nullptr && handle->transientParent() != parent) {
        handle->setTransientParent(parent);
    }
}

}  // namespace kalvero::platform
