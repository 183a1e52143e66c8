#include "CommonSource/Controls/SurfaceShadow.h"

#include <QEvent>
#include <QPainter>
#include <QWindow>

#include "CommonSource/Controls/DropShadow.h"
#include "CommonSource/Controls/WindowShadow.h"
#include "platform/ui/QtChild.h"

namespace kalvero {

SurfaceShadow::SurfaceShadow(QWidget* window, QWidget& body) : QWidget(window), body_(&body) {
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    window->installEventFilter(this);
    body.installEventFilter(this);
    lower();
    remake();
    // Made as the window first shows, it is not shown with it.
    show();
}

int SurfaceShadow::margin() {
    return DropShadow::padding(WindowShadow::kRadius, 1) + WindowShadow::kOffsetDown;
}

QWidget& SurfaceShadow::wrapViewsOf(QWidget& window) {
    const QList<QWidget*> views = window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    auto* body = platform::makeChild<QWidget>(&window);
    const int edge = margin();
    body->setGeometry(QRect(QPoint(edge, edge), window.size()));
    for (QWidget* view : views) {
        const bool shown = !view->isHidden();
        // Keeps its place in the body's coordinates, which are the window's
        // were; a view taken out of its parent is hidden until shown again.
        view->setParent(body);
        view->setVisible(shown);
    }
    body->show();
    window.resize(window.size() + QSize(2 * edge, 2 * edge));
    platform::makeChild<SurfaceShadow>(&window, *body);
    return *body;
}

void SurfaceShadow::remake() {
    // Drawing the body sends it the resize it has pending: that is not
    // another change to follow.
    if (remaking_) {
        return;
    }
    remaking_ = true;
    setGeometry(parentWidget()->rect());
    lower();
    shadow_ = body_ ? WindowShadow::of(body_->grab().toImage()) : QImage();
    takeInputInBody();
    update();
    remaking_ = false;
}

void SurfaceShadow::takeInputInBody() {
    // The window system reads the region when the window shows: set before
    // and kept in step with the body.
    if (QWindow* handle = window()->windowHandle(); handle != nullptr && body_) {
        handle->setMask(QRegion(body_->geometry()));
    }
}

bool SurfaceShadow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == body_ && (type == QEvent::Resize || type == QEvent::Move)) {
        remake();
    } else if (watched == parentWidget() && (type == QEvent::Show || type == QEvent::Resize)) {
        remake();
    }
    return false;
}

void SurfaceShadow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    if (!body_ || shadow_.isNull()) {
        return;
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const int blur = DropShadow::padding(WindowShadow::kRadius, 1);
    painter.drawImage(body_->pos() + QPoint(-blur, WindowShadow::kOffsetDown - blur), shadow_);
}


}  // namespace kalvero
