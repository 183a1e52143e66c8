#include "CommonSource/Controls/WindowOutline.h"

#include <QPainterPath>
#include <QWidget>

#include "CommonSource/Controls/ZTView.h"

namespace kalvero {
namespace {

constexpr char kBodyMark[] = "kalvero-window-body";

// The named body of `window`: one that lies in it, not in a window of its
// own inside it.
const ZTView* bodyOf(const QWidget& window) {
    for (const QWidget* view : window.findChildren<QWidget*>()) {
        if (view->property(kBodyMark).toBool() && view->window() == &window) {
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

// The pixels of `inside` whose neighbours `depth` away along both axes are
// in it too.
QRegion innerOf(const QRegion& inside, int depth) {
    return inside.translated(depth, 0) & inside.translated(-depth, 0) &
           inside.translated(0, depth) & inside.translated(0, -depth) & inside;
}

}  // namespace

void WindowOutline::drawnBy(ZTView& body) {
    body.setProperty(kBodyMark, true);
}

QRegion WindowOutline::region(const QWidget& window) {
    return QRegion(outlineOf(window).toFillPolygon().toPolygon());
}

QRegion WindowOutline::inner(const QWidget& window, int depth) {
    return innerOf(region(window), depth);
}

QRegion WindowOutline::edge(const QWidget& window) {
    // A pixel is inner when its four neighbours are inside too.
    const QRegion inside = region(window);
    return inside - innerOf(inside, 1);
}

}  // namespace kalvero
