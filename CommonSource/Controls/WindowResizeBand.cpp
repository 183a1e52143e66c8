#include "CommonSource/Controls/WindowResizeBand.h"

#include <QBackingStore>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QWindow>
#include <algorithm>

#include "CommonSource/Controls/WindowOutline.h"

namespace kalvero {
namespace {

// The side of one axis a place `at` along `length` lies near, if any: the
// low side, the high side, or neither.
Qt::Edges sideOf(int at, int length, Qt::Edge low, Qt::Edge high) {
    const int reach = std::min(WindowResizeBand::kCornerReach, length / 2);
    if (at < reach) {
        return low;
    }
    if (at >= length - reach) {
        return high;
    }
    return {};
}

// The system's resize shape for the edges a press moves.
Qt::CursorShape resizeShape(Qt::Edges edges) {
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        // Top-left and bottom-right share one diagonal.
        return edges.testFlag(Qt::LeftEdge) == edges.testFlag(Qt::TopEdge) ? Qt::SizeFDiagCursor
                                                                           : Qt::SizeBDiagCursor;
    }
    return horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

}  // namespace

WindowResizeBand::WindowResizeBand(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("kalvero-window-resize-band"));
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // The shape follows the pointer along the band.
    setMouseTracking(true);
    window->installEventFilter(this);
    follow();
}

Qt::Edges WindowResizeBand::edgesAt(QPoint point) const {
    if (!mask().contains(point)) {
        return {};
    }
    return sideOf(point.x(), width(), Qt::LeftEdge, Qt::RightEdge) |
           sideOf(point.y(), height(), Qt::TopEdge, Qt::BottomEdge);
}

void WindowResizeBand::follow() {
    QWidget& window = *parentWidget();
    if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        hide();
        // The window system sizes the store for the window's whole size.
        storeRoom_ = 0;
        return;
    }
    setGeometry(window.rect());
    setMask(WindowOutline::band(window, kWidth));
    show();
    if (keepsStoreRoom_) {
        keepStoreRoom();
    }
}

bool WindowResizeBand::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange)) {
        follow();
    }
    return false;
}

void WindowResizeBand::mouseMoveEvent(QMouseEvent* event) {
    showShapeFor(edgesAt(event->position().toPoint()));
}

void WindowResizeBand::mousePressEvent(QMouseEvent* event) {
    const Qt::Edges edges = edgesAt(event->position().toPoint());
    QWindow* handle = window()->windowHandle();
    if (event->button() != Qt::LeftButton || !edges || handle == nullptr) {
        QWidget::mousePressEvent(event);
        return;
    }
    keepsStoreRoom_ = true;
    keepStoreRoom();
    // The window manager resizes from here until the button is released.
    handle->startSystemResize(edges);
}

void WindowResizeBand::keepStoreRoom() {
    QWidget& window = *parentWidget();
    QBackingStore* store = window.backingStore();
    if (store == nullptr) {
        return;
    }
    // The window system's store of the window's pixels is made anew when
    // the window outgrows it or needs half of it or less: on X11 a shared
    // memory image whose every new page the program and the server first
    // touch, at a cost that can pass a frame's time for each size of a
    // growing live resize. Made with room to grow (just under twice the
    // window's area, which it keeps), it serves the drag's next sizes; it is
    // made again only when the window outgrows that room. A window that
    // shrinks is served by the store it has down to half of it, and then by
    // the one of its own size that the window system makes.
    const QSize size = window.size();
    const qint64 need = qint64(size.width()) * size.height();
    if (2 * need <= storeRoom_) {
        storeRoom_ = need;
        return;
    }
    if (need <= storeRoom_) {
        return;
    }
    const QSize room(int(size.width() * kStoreGrowth), int(size.height() * kStoreGrowth));
    store->resize(room);
    store->resize(size);
    storeRoom_ = qint64(room.width()) * room.height();
    // Resizing the store lays its pixels out anew.
    window.update();
}

void WindowResizeBand::showShapeFor(Qt::Edges edges) {
    if (edges == shownFor_) {
        return;
    }
    shownFor_ = edges;
    if (edges) {
        setCursor(resizeShape(edges));
    } else {
        unsetCursor();
    }
}

}  // namespace kalvero
