#include "CommonSource/Controls/LayerImageView.h"

#include <QPainter>
#include <QPixmap>

namespace kalvero {

LayerImageView::LayerImageView(QWidget* parent) : QLabel(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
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
    QPixmap scaled = picture.scaled((bounds.size() * ratio).toSize(), Qt::IgnoreAspectRatio,
                                    Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(layer.shape(bounds), QBrush(scaled));
}

}  // namespace kalvero
