#include "CommonSource/Controls/WindowShadow.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

#include "CommonSource/Controls/DropShadow.h"
#include "CommonSource/Controls/SystemColor.h"
#include "CommonSource/Controls/Theme.h"
#include "platform/ui/CompositorWatch.h"

namespace kalvero {
namespace {

Qt::WindowFlags shadowFlags(const QWidget& window) {
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                            Qt::WindowTransparentForInput | Qt::NoDropShadowWindowHint;
    // A floating window's shadow floats with it.
    if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        flags |= Qt::WindowStaysOnTopHint;
    }
    return flags;
}

}  // namespace

WindowShadow::WindowShadow(QWidget& window)
    : QWidget(nullptr, shadowFlags(window)), window_(&window) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    window.installEventFilter(this);
    platform::CompositorWatch::of(*qApp).observe(*this, [this] { compositingChanged(); });
    follow(true);
}

WindowShadow::~WindowShadow() {
    if (window_) {
        window_->removeEventFilter(this);
    }
}

void WindowShadow::follow(bool remake) {
    // Without a compositor its clear pixels would show black.
    if (!window_ || !window_->isVisible() || !platform::CompositorWatch::of(*qApp).compositing()) {
        hide();
        return;
    }
    const int pad = DropShadow::padding(kRadius, 1);
    setGeometry(window_->geometry().adjusted(-pad, -pad, pad, pad).translated(0, kOffsetDown));
    if (remake) {
        // Made when next painted, so showing the window is not held up.
        shadow_ = QImage();
        update();
    }
    show();
}

void WindowShadow::compositingChanged() {
    const bool wasShown = isVisible();
    follow(true);
    // Shown over a window already up: the window goes back on top of it.
    // Boxes over the window come back above it in turn, their shadows being
    // made after it.
    if (!wasShown && isVisible()) {
        window_->raise();
    }
}

bool WindowShadow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::Resize:
                // Shown before the window is, so the window stacks above it.
                follow(true);
                break;
            case QEvent::Move:
                follow(false);
                break;
            case QEvent::Hide:
            case QEvent::Close:
                hide();
                break;
            default:
                break;
        }
    }
    return false;
}

QImage WindowShadow::of(const QImage& outline) {
    return DropShadow::of(outline, Theme::color(SystemColor::gray, SystemColor::black), kRadius);
}

void WindowShadow::paintEvent(QPaintEvent*) {
    if (shadow_.isNull() && window_) {
        // What the window paints, clear where it is clear (its rounded
        // corners), gives the outline.
        shadow_ = of(window_->grab().toImage());
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QPoint(0, 0), shadow_);
}

}  // namespace kalvero
