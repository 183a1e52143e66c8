/*
 * Scales one page image to the paper's size and draws it moved back by the paper's origin, for the
 * widget's own painting and for outside painters alike.
 */
#include "q3app/Dialog/PrintImageView.h"

#include <QPainter>

namespace kalvero {

void PrintImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawPage(painter);
}

void PrintImageView::drawPage(QPainter& painter) const {
    if (!image || !paperRect || image->isNull()) {
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(
        QRectF(-paperRect->x(), -paperRect->y(), paperRect->width(), paperRect->height()), *image);
}

}  // namespace kalvero
