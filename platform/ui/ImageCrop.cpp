/*
 * Clips a rectangle to the picture, widens it to whole pixels and copies that part.
 */
#include "platform/ui/ImageCrop.h"

#include <cmath>

namespace kalvero::platform {

QRect ImageCrop::integralInside(const QRectF& rect, const QSize& size) {
    // Converting NaN or infinity to int is undefined, so such rectangles end here.
    if (!std::isfinite(rect.x()) || !std::isfinite(rect.y()) || !std::isfinite(rect.width()) ||
        !std::isfinite(rect.height())) {
        return QRect();
    }
    // Turns negative widths and heights into positive ones.
    const QRectF normal = rect.normalized();
    const QRectF bounds(0, 0, size.width(), size.height());
    const QRectF inside = normal.intersected(bounds);
    if (inside.isEmpty()) {
        return QRect();
    }
    // Rounding outwards cannot leave the picture, whose bounds are whole: from 2.3 to 6.8 becomes
    // 2 to 7, 5 pixels wide.
    const int left = static_cast<int>(std::floor(inside.left()));
    const int top = static_cast<int>(std::floor(inside.top()));
    const int right = static_cast<int>(std::ceil(inside.right()));
    const int bottom = static_cast<int>(std::ceil(inside.bottom()));
    return QRect(left, top, right - left, bottom - top);
}

std::optional<QImage> ImageCrop::apply(const QImage& image, const QRectF& rect) {
    const QRect pixels = integralInside(rect, image.size());
    if (image.isNull() || pixels.isEmpty()) {
        return std::nullopt;
    }
    return image.copy(pixels);
}

}  // namespace kalvero::platform
