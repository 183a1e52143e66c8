#include "CommonSource/Controls/BackgroundView.h"

#include <QMouseEvent>
#include <QPainter>

#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/QtColor.h"

namespace kalvero {

BackgroundView::BackgroundView(QWidget* parent, const QRect& frame)
    : QWidget(parent), backgroundColor(AppParam::BackgroundColor) {
    if (frame.isValid()) {
        setGeometry(frame);
    }
}

void BackgroundView::paintEvent(QPaintEvent*) {
    // Laid over what lies below, as a view of its own layer would be: a
    // translucent colour dims the window under it (a mask), a clear one
    // leaves it as it is, and on a window's transparent ground it is the
    // window's colour.
    QPainter painter(this);
    painter.fillRect(rect(), platform::toQColor(backgroundColor));
}

void BackgroundView::mousePressEvent(QMouseEvent* event) {
    if (press(*this, *event)) {
        QWidget::mousePressEvent(event);
    }
}

void BackgroundView::mouseMoveEvent(QMouseEvent* event) {
    if (drag(*this, *event)) {
        QWidget::mouseMoveEvent(event);
    }
}

void BackgroundView::mouseReleaseEvent(QMouseEvent* event) {
    if (release()) {
        QWidget::mouseReleaseEvent(event);
    }
}

}  // namespace kalvero
