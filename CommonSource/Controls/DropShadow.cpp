#include "CommonSource/Controls/DropShadow.h"

#include <QPainter>
#include <algorithm>
#include <array>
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

// The picture's coverage in the colour, with `pad` clear pixels around it,
// `shrink` times smaller (each pixel the mean of a square of them). A table
// of the colour at each coverage does it pixel by pixel: painting the picture
// and filling over it costs many times more on a large picture.
QImage silhouetteOf(const QImage& image, const QColor& colour, int pad, int shrink) {
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb full = qPremultiply(colour.rgba());
    std::array<QRgb, 256> shades{};
    for (uint coverage = 0; coverage < shades.size(); ++coverage) {
        const auto scale = [coverage](int channel) {
            return static_cast<int>((static_cast<uint>(channel) * coverage + 127) / 255);
        };
        shades[coverage] =
            qRgba(scale(qRed(full)), scale(qGreen(full)), scale(qBlue(full)), scale(qAlpha(full)));
    }
    const QSize padded = source.size() + QSize(2 * pad, 2 * pad);
    QImage silhouette((padded.width() + shrink - 1) / shrink,
                      (padded.height() + shrink - 1) / shrink, QImage::Format_ARGB32_Premultiplied);
    const int area = shrink * shrink;
    for (int y = 0; y < silhouette.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(silhouette.scanLine(y));
        for (int x = 0; x < silhouette.width(); ++x) {
            int sum = 0;
            for (int dy = 0; dy < shrink; ++dy) {
                const int sy = y * shrink + dy - pad;
                if (sy < 0 || sy >= source.height()) {
                    continue;
                }
                const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
                for (int dx = 0; dx < shrink; ++dx) {
                    const int sx = x * shrink + dx - pad;
                    if (sx >= 0 && sx < source.width()) {
                        sum += qAlpha(row[sx]);
                    }
                }
            }
            out[x] = shades[(sum + area / 2) / area];
        }
    }
    return silhouette;
}

}  // namespace

int DropShadow::padding(double radius, double ratio) {
    return static_cast<int>(std::ceil(2 * radius * ratio));
}

QImage DropShadow::of(const QImage& image, const QColor& colour, double radius) {
    const double ratio = image.devicePixelRatio();
    const int pad = padding(radius, ratio);
    const double blurRadius = 2 * radius * ratio;
    const int shrink = blurRadius < kHalveFrom ? 1 : 2;
    const QImage silhouette = silhouetteOf(image, colour, pad, shrink);
    const QImage blurred =
        platform::GaussianBlur::apply(silhouette, kSigmaPerRadius * blurRadius / shrink);
    QImage shadow;
    if (shrink == 1) {
        shadow = blurred;
    } else {
        shadow =
            QImage(image.size() + QSize(2 * pad, 2 * pad), QImage::Format_ARGB32_Premultiplied);
        shadow.fill(Qt::transparent);
        QPainter painter(&shadow);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, shrink * blurred.width(), shrink * blurred.height()),
                          blurred);
    }
    shadow.setDevicePixelRatio(ratio);
    return shadow;
}

}  // namespace kalvero
