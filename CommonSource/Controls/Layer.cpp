/*
 * Turns a layer's values into Qt drawing: an outline with a chosen set of round corners, a fill of
 * that outline, and a shadow effect for a widget. The layer's corner names and shadow offset count
 * y upwards while Qt counts it downwards, so both are flipped here.
 */
#include "CommonSource/Controls/Layer.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace kalvero {
namespace {

// Half the shorter side is the limit, so that neighbouring arcs cannot overlap: in bounds of 100
// by 20 a cornerRadius of 16 becomes 10. The bounds must not have a negative side, as std::clamp
// needs its upper limit to be at least the lower.
double radiusAt(const Layer& layer, int corner, const QRectF& bounds) {
    const double limit = std::min(bounds.width(), bounds.height()) / 2.0;
    return (layer.maskedCorners & corner) != 0 ? std::clamp(layer.cornerRadius, 0.0, limit) : 0.0;
}

// Goes round one corner clockwise (as seen on screen); a square corner is a
// plain line to it.
void addCorner(QPainterPath& path, const QPointF& corner, double radius, double startAngle,
               double dx, double dy) {
    if (radius <= 0.0) {
        path.lineTo(corner);
        return;
    }
    // dx and dy point from the corner into the shape. For a top right corner at (100, 0) with
    // radius 10, the circle's square runs from (80, 0) to (100, 20).
    const QRectF arc(dx > 0 ? corner.x() : corner.x() - 2 * radius,
                     dy > 0 ? corner.y() : corner.y() - 2 * radius, 2 * radius, 2 * radius);
    path.arcTo(arc, startAngle, -90.0);
}

}  // namespace

QPainterPath Layer::shape(const QRectF& bounds) const {
    // In top-left coordinates the top corners are the MaxY ones.
    const double topLeft = radiusAt(*this, kMinXMaxYCorner, bounds);
    const double topRight = radiusAt(*this, kMaxXMaxYCorner, bounds);
    const double bottomRight = radiusAt(*this, kMaxXMinYCorner, bounds);
    const double bottomLeft = radiusAt(*this, kMinXMinYCorner, bounds);
    QPainterPath path;
    // Starts just after the top left arc, which is drawn last and ends here.
    path.moveTo(bounds.left() + topLeft, bounds.top());
    path.lineTo(bounds.right() - topRight, bounds.top());
    addCorner(path, bounds.topRight(), topRight, 90.0, -1, 1);
    path.lineTo(bounds.right(), bounds.bottom() - bottomRight);
    addCorner(path, bounds.bottomRight(), bottomRight, 0.0, -1, -1);
    path.lineTo(bounds.left() + bottomLeft, bounds.bottom());
    addCorner(path, bounds.bottomLeft(), bottomLeft, 270.0, 1, -1);
    path.lineTo(bounds.left(), bounds.top() + topLeft);
    addCorner(path, bounds.topLeft(), topLeft, 180.0, 1, 1);
    path.closeSubpath();
    return path;
}

void Layer::paintBackground(QPainter& painter, const QRectF& bounds) const {
    if (backgroundColor.alpha() == 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, cornerRadius > 0.0);
    painter.fillPath(shape(bounds), backgroundColor);
    painter.restore();
}

void Layer::applyShadow(QWidget& view, bool on) const {
    if (!on) {
        // Qt deletes the effect that was installed.
        view.setGraphicsEffect(nullptr);
        return;
    }
    auto effect = std::make_unique<QGraphicsDropShadowEffect>();
    QColor color = shadowColor;
    // The two opacities multiply: 0.5 on a colour of alpha 0.5 gives 0.25.
    color.setAlphaF(static_cast<float>(shadowOpacity * shadowColor.alphaF()));
    effect->setColor(color);
    effect->setOffset(shadowOffset.x(), -shadowOffset.y());
    effect->setBlurRadius(shadowRadius * 2.0);
    view.setGraphicsEffect(effect.release());  // the view owns its effect
}

}  // namespace kalvero
