#include "CommonSource/Controls/LayerShadowView.h"

#include <QEvent>
#include <QPainter>
#include <QRegion>
#include <cmath>

#include "CommonSource/Controls/DropShadow.h"

namespace kalvero {

LayerShadowView::LayerShadowView(QWidget& view, const Layer& layer)
    : QWidget(nullptr), view_(view), layer_(layer) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    view_.installEventFilter(this);
    follow();
}

LayerShadowView::~LayerShadowView() {
    view_.removeEventFilter(this);
}

LayerShadowView::Look LayerShadowView::look() const {
    QColor colour = layer_.shadowColor;
    colour.setAlphaF(static_cast<float>(layer_.shadowOpacity * layer_.shadowColor.alphaF()));
    return Look{view_.size(),        devicePixelRatioF(),  layer_.backgroundColor,
                layer_.cornerRadius, layer_.maskedCorners, colour,
                layer_.shadowRadius};
}

void LayerShadowView::follow() {
    QWidget* parent = view_.parentWidget();
    if (parent == nullptr) {
        // Never a window of its own.
        if (parentWidget() != nullptr) {
            setParent(nullptr);
        }
        hide();
        return;
    }
    if (parentWidget() != parent) {
        setParent(parent);
    }
    // Beyond the view by the blur on every side, moved by the shadow's offset
    // (the layer's y is upwards).
    const int pad = DropShadow::padding(layer_.shadowRadius, 1);
    const QPoint offset(static_cast<int>(layer_.shadowOffset.x()),
                        static_cast<int>(-layer_.shadowOffset.y()));
    setGeometry(view_.geometry().adjusted(-pad, -pad, pad, pad).translated(offset));
    stackUnder(&view_);
    setVisible(!view_.isHidden());
}

bool LayerShadowView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &view_) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::ShowToParent:
            case QEvent::HideToParent:
            case QEvent::ParentChange:
            case QEvent::ZOrderChange:
                follow();
                break;
            default:
                break;
        }
    }
    return false;
}

void LayerShadowView::paintEvent(QPaintEvent*) {
    const Look now = look();
    const QSize pixels = (QSizeF(now.size) * now.ratio).toSize();
    if (now != made_) {
        // Made from a small box of the layer's shape: a view resized again
        // and again (with its window) costs the same at every size.
        shadow_ = DropShadow::ofBox(
            pixels, now.ratio, layer_.cornerRadius,
            [this](QPainter& painter, const QRectF& box) { layer_.paintBackground(painter, box); },
            now.colour, layer_.shadowRadius);
        made_ = now;
    }
    const int pad = DropShadow::padding(layer_.shadowRadius, now.ratio);
    QPainter painter(this);
    if (layer_.backgroundColor.alpha() == 255) {
        // Under the view's opaque middle, clear of its rounded corners, the
        // shadow never shows: left out, it costs its edges alone.
        const QPoint viewAt = view_.geometry().topLeft() - geometry().topLeft();
        const int corner = static_cast<int>(std::ceil(layer_.cornerRadius));
        const QRect hidden =
            QRect(viewAt, view_.size()).adjusted(corner, corner, -corner, -corner);
        painter.setClipRegion(QRegion(rect()).subtracted(hidden));
    }
    DropShadow::paintBox(painter,
                         QRectF(QPointF(), QSizeF(pixels + QSize(2 * pad, 2 * pad)) / now.ratio),
                         shadow_);
}

}  // namespace kalvero
