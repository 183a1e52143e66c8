/*
 * Consumes each press on the mask, with or without a delegate to tell.
 */
#include "CommonSource/Controls/PopoverMaskView.h"

#include <QMouseEvent>

#include "CommonSource/Controls/PopoverMaskViewDelegate.h"

namespace kalvero {

void PopoverMaskView::removeFromSuperview() {
    hide();
    // Deferred, since the delegate may call this from within mousePressEvent.
    deleteLater();
}

void PopoverMaskView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (delegate != nullptr) {
        delegate->mouseDownPopoverMaskView(this);
    }
}

void PopoverMaskView::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

}  // namespace kalvero
