#include "CommonSource/Controls/ZTView.h"

#include <QPainter>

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

void ZTView::setShadow(bool on) {
    if (on && !noShadow) {
        layer_.shadowOpacity = 1.0;
        layer_.shadowColor = Theme::color(SystemColor::gray, SystemColor::black);
        layer_.shadowOffset = QPointF(0.0, -3.0);
        layer_.shadowRadius = 3.0;
        layer_.applyShadow(*this, true);
    } else {
        layer_.applyShadow(*this, false);
    }
}

bool ZTView::hasShadow() const {
    return graphicsEffect() != nullptr;
}

void ZTView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    layer_.paintBackground(painter, QRectF(rect()));
}

}  // namespace kalvero
