#include "CommonSource/Controls/DropShadow.h"

#include <QPainter>
#include <cmath>

#include "platform/ui/GaussianBlur.h"

namespace kalvero {

namespace {

// The gaussian spread a blur radius stands for, matched to how the shadow
// looked when a blur effect drew it.
constexpr double kSigmaPerRadius = 0.6;
// Wide blurs run on a half-size silhouette, a quarter of the work: a shadow
// has no sharp detail to lose.
constexpr double kHalveFrom = 4;

QImage silhouetteOf(const QImage& image, const QColor& colour, int pad) {
    QImage silhouette(image.size() + QSize(2 * pad, 2 * pad), QImage::Format_ARGB32_Premultiplied);
    silhouette.fill(Qt::transparent);
    QPainter painter(&silhouette);
    QImage unscaled = image;
    unscaled.setDevicePixelRatio(1);
    painter.drawImage(pad, pad, unscaled);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(silhouette.rect(), colour);
    return silhouette;
}

}  // namespace

int DropShadow::padding(double radius, double ratio) {
    return static_cast<int>(std::ceil(2 * radius * ratio));
}

QImage DropShadow::of(const QImage& image, const QColor& colour, double radius) {
    const double ratio = image.devicePixelRatio();
    const int pad = padding(radius, ratio);
    const QImage silhouette = silhouetteOf(image, colour, pad);
    const double blurRadius = 2 * radius * ratio;
    QImage shadow;
    if (blurRadius < kHalveFrom) {
        shadow = platform::GaussianBlur::apply(silhouette, kSigmaPerRadius * blurRadius);
    } else {
        const QImage half = silhouette.scaled(silhouette.size() / 2, Qt::IgnoreAspectRatio,
                                              Qt::SmoothTransformation);
        const QImage blurred =
            platform::GaussianBlur::apply(half, kSigmaPerRadius * blurRadius / 2);
        shadow = QImage(silhouette.size(), QImage::Format_ARGB32_Premultiplied);
        shadow.fill(Qt::transparent);
        QPainter painter(&shadow);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(shadow.rect()), blurred);
    }
    shadow.setDevicePixelRatio(ratio);
    return shadow;
}

}  // namespace kalvero
