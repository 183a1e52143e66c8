#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

class QPainter;
class QWidget;

namespace kalvero {

// The backing layer of a themed view: a background colour painted in a shape
// whose corners are rounded where the corner mask says, and a drop shadow.
// Corner bits as the layouts name them, y upwards: 1 bottom left, 2 bottom
// right, 4 top left, 8 top right.
struct Layer {
    static constexpr int kMinXMinYCorner = 1;
    static constexpr int kMaxXMinYCorner = 2;
    static constexpr int kMinXMaxYCorner = 4;
    static constexpr int kMaxXMaxYCorner = 8;
    static constexpr int kAllCorners = 15;

    QColor backgroundColor = Qt::transparent;
    double cornerRadius = 0.0;
    int maskedCorners = kAllCorners;
    double shadowOpacity = 0.0;
    QColor shadowColor = Qt::black;
    QPointF shadowOffset{0.0, -3.0};  // y upwards
    double shadowRadius = 3.0;

    // The layer's outline within `bounds` (top-left coordinates).
    QPainterPath shape(const QRectF& bounds) const;
    void paintBackground(QPainter& painter, const QRectF& bounds) const;
    // Puts the layer's shadow on `view` (on) or removes the view's shadow (off).
    void applyShadow(QWidget& view, bool on) const;
};

}  // namespace kalvero
