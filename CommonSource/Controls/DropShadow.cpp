#include "CommonSource/Controls/DropShadow.h"

#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <memory>

namespace kalvero {

int DropShadow::padding(double radius, double ratio) {
    return static_cast<int>(std::ceil(2 * radius * ratio));
}

QImage DropShadow::of(const QImage& image, const QColor& colour, double radius) {
    const double ratio = image.devicePixelRatio();
    const int pad = padding(radius, ratio);
    QImage silhouette(image.size() + QSize(2 * pad, 2 * pad), QImage::Format_ARGB32_Premultiplied);
    silhouette.fill(Qt::transparent);
    {
        QPainter painter(&silhouette);
        QImage unscaled = image;
        unscaled.setDevicePixelRatio(1);
        painter.drawImage(pad, pad, unscaled);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(silhouette.rect(), colour);
    }
    QGraphicsScene scene;
    auto* item = scene.addPixmap(QPixmap::fromImage(silhouette));
    auto blur = std::make_unique<QGraphicsBlurEffect>();
    blur->setBlurRadius(2 * radius * ratio);
    item->setGraphicsEffect(blur.release());  // the item owns its effect
    QImage shadow(silhouette.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter painter(&shadow);
        scene.render(&painter, QRectF(shadow.rect()), QRectF(silhouette.rect()));
    }
    shadow.setDevicePixelRatio(ratio);
    return shadow;
}

}  // namespace kalvero
