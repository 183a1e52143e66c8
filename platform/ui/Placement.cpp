/*
 * Mirrors y about the bottom edge of the primary screen to pass between Qt's coordinates and the
 * model's. What is read from a window or screen goes through toBottomLeft(), and setOrigin() goes
 * back through toTopLeft(). The mirror height is read again for each conversion, so no state is
 * kept.
 */
#include "platform/ui/Placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

#include "platform/ui/DisplaySystem.h"

namespace kalvero::platform {

double Placement::flipHeight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return 0.0;
    }
    const QRect geometry = screen->geometry();
    return geometry.y() + geometry.height();
}

// On a primary screen 1080 high at y 0, a rectangle at y 100 and 200 high lands at 1080 - 100 -
// 200 = 780.
QRectF Placement::toBottomLeft(const QRectF& topLeftRect) {
    return flipRect(topLeftRect, flipHeight());
}

QRectF Placement::toTopLeft(const QRectF& bottomLeftRect) {
    return flipRect(bottomLeftRect, flipHeight());
}

QPointF Placement::pointToBottomLeft(const QPointF& topLeftPoint) {
    return flipPoint(topLeftPoint, flipHeight());
}

QRectF Placement::frame(const QWidget& window) {
    return toBottomLeft(QRectF(window.frameGeometry()));
}

void Placement::setOrigin(QWidget& window, const QPointF& origin) {
    // The flip needs the height with the title bar, since move() places the frame's top-left
    // corner.
    const QSizeF size = window.frameGeometry().size();
    const QRectF target = toTopLeft(QRectF(origin, size));
    window.move(target.topLeft().toPoint());
}

QRectF Placement::visibleFrame(const QWidget* window) {
    const QScreen* screen = window != nullptr ? window->screen() : nullptr;
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen == nullptr ? QRectF() : toBottomLeft(QRectF(screen->availableGeometry()));
}

QRectF Placement::centredOnScreen(const QWidget& window) {
    const QRectF visible = visibleFrame(&window);
    const QSizeF size(window.frameGeometry().size());
    // On whole pixels, as the window lies.
    return QRectF(QPointF(visible.x() + std::floor((visible.width() - size.width()) / 2),
                          visible.y() + std::floor((visible.height() - size.height()) / 2)),
                  size);
}

QRectF Placement::frameToKeep(const QWidget& window, const QRectF& kept) {
    if (DisplaySystem::isWayland()) {
        return QRectF(kept.topLeft(), QSizeF(window.frameGeometry().size()));
    }
    return frame(window);
}

// With `main` at y 100 and 600 high, a box 200 high and a gap of 50 get y 100 + 600 - 200 - 50 =
// 450.
QPointF Placement::centredBelowTop(const QRectF& main, const QSizeF& boxSize, double belowTop) {
    return QPointF(main.x() + main.width() * 0.5 - boxSize.width() * 0.5,
                   main.y() + main.height() - boxSize.height() - belowTop);
}

}  // namespace kalvero::platform
