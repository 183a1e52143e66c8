/*
 * Draws the slider track as a slightly rounded bar in backgroundColor.
 */
#include "q2app/Controls/ZTSliderCell.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/ui/QtColor.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {

namespace {
constexpr double kBarHeight = 5.0;
constexpr double kBarRadius = 1.0;
}  // namespace

ZTSliderCell::ZTSliderCell() : backgroundColor(AppParam::IndicatorButtonColorOff) {}

// The bar hangs from the top edge of the rectangle and is not centred: for a track 100 by 20 it
// covers the upper 5 points.
void ZTSliderCell::drawBar(QPainter& painter, const QRectF& inside) const {
    QPainterPath bar;
    bar.addRoundedRect(QRectF(inside.topLeft(), QSizeF(inside.width(), kBarHeight)), kBarRadius,
                       kBarRadius);
    painter.fillPath(bar, platform::toQColor(backgroundColor));
}

}  // namespace kalvero::q2
