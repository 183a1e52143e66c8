#include "CommonSource/Controls/WindowOutline.h"

#include <QPainterPath>
#include <QWidget>

#include "CommonSource/Controls/ZTView.h"

namespace kalvero {
namespace {

constexpr char kBodyMark[] = "kalvero-window-body";

// The named body of `window` (a window, or the view that holds a window's
// views inside its shadow's margin): one that lies in it, not in a window of
// its own inside it.
const ZTView* bodyOf(const QWidget& window) {
    for (const QWidget* view : window.findChildren<QWidget*>()) {
        if (view->property(kBodyMark).toBool() && view->window() == window.window()) {
            return dynamic_cast<const ZTView*>(view);
        }
    }
    return nullptr;
}

QPainterPath outlineOf(const QWidget& window) {
    const QRectF bounds(window.rect());
    if (const ZTView* body = bodyOf(window)) {
        return body->layer().shape(bounds);
    }
    QPainterPath rectangle;
    rectangle.addRect(bounds);
    return rectangle;
}

}  // namespace

void WindowOutline::drawnBy(ZTView& body) {
    body.setProperty(kBodyMark, true);
}

QRegion WindowOutline::region(const QWidget& window) {
    return QRegion(outlineOf(window).toFillPolygon().toPolygon());
}

QRegion WindowOutline::band(const QWidget& window, int width) {
    const QRegion inside = region(window);
    const QRegion inner = inside.translated(width, 0) & inside.translated(-width, 0) &
                          inside.translated(0, width) & inside.translated(0, -width) & inside;
    return inside - inner;
}

QRegion WindowOutline::edge(const QWidget& window) {
    return band(window, 1);
}

}  // namespace kalvero
