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
    // Replaces what lies below, alpha included.
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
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
