#include "q3app/Dialog/PrintImageView.h"

#include <QPainter>

namespace kalvero {

void PrintImageView::paintEvent(QPaintEvent*) {
    if (!image || !paperRect || image->isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(
        QRectF(-paperRect->x(), -paperRect->y(), paperRect->width(), paperRect->height()), *image);
}

}  // namespace kalvero
