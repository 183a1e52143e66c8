#include "CommonSource/Controls/WindowDragger.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include "CommonSource/Controls/BackgroundViewDelegate.h"
#include "platform/ui/DisplaySystem.h"
#include "platform/ui/Placement.h"

namespace kalvero {

using platform::DisplaySystem;
using platform::Placement;

bool WindowDragger::press(QWidget& view, const QMouseEvent& event) {
    if (isMoveWindow) {
        mouseDownPoint_ = Placement::pointToBottomLeft(event.globalPosition());
        mouseDownFrame_ = Placement::frame(*view.window());
    }
    if (isMouseEvenThrough) {
        return true;
    }
    if (delegate) {
        delegate->backgroundViewMouseDown(&view);
    }
    return false;
}

bool WindowDragger::drag(QWidget& view, const QMouseEvent& event) {
    if (isMoveWindow && mouseDownPoint_) {
        moveWindow(*view.window(), event);
    }
    return isMouseEvenThrough;
}

void WindowDragger::moveWindow(QWidget& window, const QMouseEvent& event) {
    // Moved, a maximised or full-screen window would leave that state behind
    // the window system's back: off its place, its normal frame forgotten,
    // the header still showing the state it no longer has.
    if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        return;
    }
    const QPointF now = Placement::pointToBottomLeft(event.globalPosition());
    if (DisplaySystem::isWayland()) {
        QWindow* handle = window.windowHandle();
        // A press that has not moved is still a click.
        if (now == *mouseDownPoint_ || handle == nullptr) {
            return;
        }
        mouseDownPoint_.reset();
        pointerTaken();
        handle->startSystemMove();
        return;
    }
    // From the frame saved at the press, so the window follows the pointer
    // exactly whatever the view's own coordinates.
    const QPointF origin(mouseDownFrame_.x() - (mouseDownPoint_->x() - now.x()),
                         mouseDownFrame_.y() - (mouseDownPoint_->y() - now.y()));
    Placement::setOrigin(window, origin);
}

bool WindowDragger::release() {
    mouseDownPoint_.reset();
    return isMouseEvenThrough;
}

}  // namespace kalvero
