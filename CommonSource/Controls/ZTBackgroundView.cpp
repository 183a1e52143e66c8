/*
 * Hands each mouse event to WindowDragger's press, drag or release first, and passes it on to
 * ZTView only when that call returns true.
 */
#include "CommonSource/Controls/ZTBackgroundView.h"

#include <QMouseEvent>

namespace kalvero {

void ZTBackgroundView::mousePressEvent(QMouseEvent* event) {
    if (press(*this, *event)) {
        ZTView::mousePressEvent(event);
    }
}

void ZTBackgroundView::mouseMoveEvent(QMouseEvent* event) {
    if (drag(*this, *event)) {
        ZTView::mouseMoveEvent(event);
    }
}

void ZTBackgroundView::mouseReleaseEvent(QMouseEvent* event) {
    if (release()) {
        ZTView::mouseReleaseEvent(event);
    }
}

}  // namespace kalvero
