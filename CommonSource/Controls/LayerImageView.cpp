/*
 * Draws a picture stretched to the view and cut to the layer's outline, over the layer's
 * background. setPicture hands the pixmap to QLabel and asks for a repaint; paintEvent reads it
 * back and fills the outline with a scaled copy, kept between repaints.
 */
#include "CommonSource/Controls/LayerImageView.h"

#include <QPainter>
#include <QPixmap>

#include "platform/ui/QtChild.h"

namespace kalvero {

LayerImageView::LayerImageView(QWidget* parent) : QLabel(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

LayerImageView* LayerImageView::makeStacked(QWidget* parent) {
    auto* layer = platform::makeChild<LayerImageView>(parent);
    layer->setAttribute(Qt::WA_TransparentForMouseEvents);
    return layer;
}

void LayerImageView::setPicture(const std::optional<QImage>& image) {
    setPixmap(image ? QPixmap::fromImage(*image) : QPixmap());
    update();
}

void LayerImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF bounds = rect();
    layer.paintBackground(painter, bounds);
    const QPixmap picture = pixmap();
    if (picture.isNull() || bounds.isEmpty()) {
        return;
    }
    const double ratio = devicePixelRatioF();
    // A 100 by 50 view at ratio 2 asks for 200 by 100 pixels; the smooth scaling reruns only when
    // picture, size or ratio changes.
    const QSize size = (bounds.size() * ratio).toSize();
    if (scaledFrom_ != picture.cacheKey() || scaled_.size() != size ||
        scaled_.devicePixelRatio() != ratio) {
        scaled_ = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled_.setDevicePixelRatio(ratio);
        scaledFrom_ = picture.cacheKey();
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(layer.shape(bounds), QBrush(scaled_));
}

}  // namespace kalvero
