/*
 * Paints one optional picture stretched to fill drawFrame on a translucent widget; setImage()
 * schedules the repaint itself, whereas a write to the public drawFrame field needs an update()
 * from the writer.
 */
#include "CommonSource/ImageSelect/EditImageView.h"

#include <QPainter>
#include <utility>

namespace kalvero {

EditImageView::EditImageView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void EditImageView::setImage(std::optional<QImage> image) {
    image_ = std::move(image);
    update();
}

void EditImageView::paintEvent(QPaintEvent*) {
    if (!image_ || image_->isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(drawFrame, *image_);
}

}  // namespace kalvero
