#pragma once

#include <QPointF>
#include <QRectF>

#include "platform/core/Geometry.h"

namespace kalvero::platform {

// The model's geometry as Qt values; the coordinates are not flipped here.
inline QRectF toQRectF(const Rect& rect) {
    return QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

inline Rect fromQRectF(const QRectF& rect) {
    return Rect{Point{rect.x(), rect.y()}, Size{rect.width(), rect.height()}};
}

inline QPointF toQPointF(const Point& point) {
    return QPointF(point.x, point.y);
}

}  // namespace kalvero::platform
