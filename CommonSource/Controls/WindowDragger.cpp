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
    handedOver_ = false;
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
    // The motions that reach the views before the window system has taken
    // the pointer are no view's once the drag is handed over: each would ask
    // the window system again to start the move from wherever the pointer
    // is then (once more after the release, moving the window with no button
    // held), here or, passed on, in a view below that the press was passed
    // on to.
    if (!handedOver_ && isMoveWindow && mouseDownPoint_) {
        handedOver_ = moveWindow(*view.window(), event);
    }
    return !handedOver_ && isMouseEvenThrough;
}

bool WindowDragger::moveWindow(QWidget& window, const QMouseEvent& event) {
    // Moved, a maximised or full-screen window would leave that state behind
    // the window system's back: off its place, its normal frame forgotten,
    // the header still showing the state it no longer has.
    if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        return false;
    }
    const QPointF now = Placement::pointToBottomLeft(event.globalPosition());
    if (DisplaySystem::isWayland()) {
        QWindow* handle = window.windowHandle();
        // A press that has not moved is still a click.
        if (now == *mouseDownPoint_ || handle == nullptr) {
            return false;
        }
        handle->startSystemMove();
        return true;
    }
    // From the frame saved at the press, so the window follows the pointer
    // exactly whatever the view's own coordinates.
    const QPointF origin(mouseDownFrame_.x() - (mouseDownPoint_->x() - now.x()),
                         mouseDownFrame_.y() - (mouseDownPoint_->y() - now.y()));
    Placement::setOrigin(window, origin);
    return false;
}

bool WindowDragger::release() {
    mouseDownPoint_.reset();
    handedOver_ = false;
    return isMouseEvenThrough;
}

}  // namespace kalvero
