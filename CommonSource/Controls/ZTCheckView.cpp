/*
 * Strokes a tick while checkValue is true and paints nothing otherwise.
 */
#include "CommonSource/Controls/ZTCheckView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include "CommonSource/Controls/SystemColor.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/Placement.h"
#include "platform/ui/QtColor.h"

namespace kalvero {

ZTCheckView::ZTCheckView(QWidget* parent, const QRect& frame)
    : QWidget(parent), checkColor(SystemColor::clear) {
    if (frame.isValid()) {
        setGeometry(frame);
    }
}

void ZTCheckView::paintEvent(QPaintEvent* event) {
    // Done before the early return, so checkColor follows the theme even at a paint that draws no
    // mark.
    checkColor = Theme::isDark() ? AppParam::ButtonEnableTitleColorDark
                                 : AppParam::ButtonEnableTitleColorLight;
    if (!checkValue) {
        return;
    }
    // The mark's points are given from the redrawn area's lower-left corner, y upwards.
    const QRectF area(event->rect());
    const double x = area.x();
    // QRectF's bottom() is top plus height, unlike QRect's, which is one less. A full redraw of a
    // view 16 high thus gives 16 - 16 = 0, and the mark's points count from the view's own lower
    // edge.
    const double y = height() - area.bottom();
    auto point = [&](double dx, double dy) {
        return platform::flipPoint(QPointF(x + dx, y + dy), height());
    };
    QPainterPath mark;
    mark.moveTo(point(3, 13));
    mark.lineTo(point(6, 7));
    mark.lineTo(point(12, 15));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(mark, QPen(platform::toQColor(checkColor), 2.0));
}

}  // namespace kalvero
