/*
 * Paints a widget's background from its layer and gives it a drop shadow in one of two ways, a
 * separate shadow widget or a graphics effect. Both constructors set the layer's colour before
 * asking for the shadow, because setShadow picks the way from that colour's opacity. Painting
 * reads the layer, not the backgroundColor member.
 */
#include "CommonSource/Controls/ZTView.h"

#include <QPainter>
#include <memory>

#include "CommonSource/Controls/LayerShadowView.h"
#include "CommonSource/Controls/SystemColor.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Utility/AppParam.h"

namespace kalvero {
ZTView::ZTView(QWidget* parent, const QRect& frame, roundCorner corner, bool shadow)
    : QWidget(parent), backgroundColor(AppParam::MainBackgroundColorDark) {
    setGeometry(frame);
    setUpLayer();
    setShadow(shadow);
    layer_.cornerRadius = cornerRadius;
    layer_.maskedCorners = cornerMaskOf(corner, layer_.maskedCorners);
}

ZTView::ZTView(QWidget* parent)
    : QWidget(parent), backgroundColor(AppParam::MainBackgroundColorDark) {
    setUpLayer();
    setShadow(true);
}

void ZTView::setUpLayer() {
    layer_.backgroundColor =
        Theme::color(AppParam::BackgroundColorLight, AppParam::BackgroundColorDark);
}

ZTView::~ZTView() {
    delete shadowView_.data();  // none when its parent, ours, has already gone
}

void ZTView::setShadow(bool on) {
    // Both kinds of shadow are cleared first, so repeated calls do not stack them; the QPointer
    // reads null after the delete.
    delete shadowView_.data();
    layer_.applyShadow(*this, false);
    if (!on || noShadow) {
        return;
    }
    layer_.shadowOpacity = 1.0;
    layer_.shadowColor = Theme::color(SystemColor::gray, SystemColor::black);
    layer_.shadowOffset = QPointF(0.0, -3.0);
    layer_.shadowRadius = 3.0;
    // Alpha 255 takes the widget, 254 already takes the effect. The choice is made only here, so
    // after a colour change setShadow must run again to revise it.
    if (layer_.backgroundColor.alpha() == 255) {
        // The layer's own outline: made once, not at every repaint inside the view.
        shadowView_ = std::make_unique<LayerShadowView>(*this, layer_).release();
    } else {
        layer_.applyShadow(*this, true);  // the content gives the outline
    }
}

bool ZTView::hasShadow() const {
    return graphicsEffect() != nullptr || !shadowView_.isNull();
}

void ZTView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    layer_.paintBackground(painter, QRectF(rect()));
}

}  // namespace kalvero
