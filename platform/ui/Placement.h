#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>

class QWidget;

namespace kalvero::platform {

// Screen geometry in the model's coordinates: origin at the bottom left of the
// primary screen, y upwards, as the window and pop-over placement rules are
// written. Qt's global coordinates have the origin at the top left and y
// downwards; every conversion between the two goes through here.
class Placement {
  public:
    // Height of the primary screen, the axis the flip mirrors about.
    static double flipHeight();

    static QRectF toBottomLeft(const QRectF& topLeftRect);
    static QRectF toTopLeft(const QRectF& bottomLeftRect);
    static QPointF pointToBottomLeft(const QPointF& topLeftPoint);

    // The window's frame on screen, in bottom-left coordinates.
    static QRectF frame(const QWidget& window);
    // Moves the window so that its bottom-left corner lies on `origin`.
    static void setOrigin(QWidget& window, const QPointF& origin);
    // The part of the screen that holds `window` (else the primary screen) that
    // windows may use, in bottom-left coordinates.
    static QRectF visibleFrame(const QWidget* window = nullptr);

    // The window's frame centred on the visible frame of its screen: where a
    // main window opens when no frame was kept from an earlier run.
    static QRectF centredOnScreen(const QWidget& window);
    // The frame a main window keeps for the next start: its frame now. Under
    // Wayland, where a program cannot read where its window is, the size is
    // the window's and the origin stays `kept`'s.
    static QRectF frameToKeep(const QWidget& window, const QRectF& kept);

    // Origin that centres a box of `boxSize` horizontally on `main` with its
    // top edge `belowTop` points under the top edge of `main`.
    static QPointF centredBelowTop(const QRectF& main, const QSizeF& boxSize, double belowTop);
};

// Drawing inside a view: the model's rectangles have y upwards from the view's
// bottom edge; Qt paints with y downwards from the top edge.
inline QRectF flipRect(const QRectF& rect, double viewHeight) {
    return QRectF(rect.x(), viewHeight - rect.y() - rect.height(), rect.width(), rect.height());
}

inline QPointF flipPoint(const QPointF& point, double viewHeight) {
    return QPointF(point.x(), viewHeight - point.y());
}

}  // namespace kalvero::platform
