/*
 * Strokes one separator line at each paint, in the colour Theme picks then.
 */
#include "CommonSource/Controls/ZTBox.h"

#include <QPaintEvent>
#include <QPainter>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Utility/AppParam.h"

namespace kalvero {

ZTBox::ZTBox(QWidget* parent) : QWidget(parent) {}

void ZTBox::paintEvent(QPaintEvent* event) {
    const QRect area = event->rect();
    QPainter painter(this);
    painter.setPen(
        QPen(Theme::color(AppParam::SeparatorColorLight, AppParam::SeparatorColorDark), 1.0));
    // The half point centres the line on the last pixel row: for an area 10 high from y 0,
    // bottom() is 9 and the line runs at 9.5.
    painter.drawLine(QPointF(area.left(), area.bottom() + 0.5),
                     QPointF(area.right() + 1, area.bottom() + 0.5));
}

}  // namespace kalvero
