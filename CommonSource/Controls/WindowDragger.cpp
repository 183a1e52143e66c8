#include "CommonSource/Controls/WindowDragger.h"

#include <QMouseEvent>
#include <QWidget>

#include "CommonSource/Controls/BackgroundViewDelegate.h"
#include "platform/ui/Placement.h"

namespace kalvero {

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
        // From the frame saved at the press, so the window follows the pointer
        // exactly whatever the view's own coordinates.
        const QPointF now = Placement::pointToBottomLeft(event.globalPosition());
        const QPointF origin(mouseDownFrame_.x() - (mouseDownPoint_->x() - now.x()),
                             mouseDownFrame_.y() - (mouseDownPoint_->y() - now.y()));
        Placement::setOrigin(*view.window(), origin);
    }
    return isMouseEvenThrough;
}

bool WindowDragger::release() {
    mouseDownPoint_.reset();
    return isMouseEvenThrough;
}

}  // namespace kalvero
