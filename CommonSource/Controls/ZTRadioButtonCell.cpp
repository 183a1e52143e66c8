/*
 * Paints the circle, its outline and the dot from the view's checked state and the hover flag,
 * then passes the title to drawTitle. The painter is restored before that call, so the circle's
 * pen, brush and antialiasing do not reach the title.
 */
#include "CommonSource/Controls/ZTRadioButtonCell.h"

#include <QAbstractButton>
#include <QPainter>

#include "CommonSource/Controls/SystemColor.h"
#include "CommonSource/Controls/Theme.h"

namespace kalvero {
namespace {

const QColor kHoverOutline = QColor::fromRgbF(0.0f, 178 / 255.0f, 230 / 255.0f, 1.0f);

}  // namespace

void ZTRadioButtonCell::draw(QPainter& painter, const QRectF& frame, const QAbstractButton& view) {
    const QColor outline =
        inMouse ? kHoverOutline : Theme::color(SystemColor::black, SystemColor::white);
    const QRectF circle(frame.x() + 1, frame.y() + 3, 12, 12);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::color(SystemColor::white));
    painter.drawEllipse(circle);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(outline, 1.0));
    painter.drawEllipse(circle);
    if (view.isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::color(SystemColor::black));
        // Two points in from each side turn the 12-point circle into an 8-point dot.
        painter.drawEllipse(circle.adjusted(2, 2, -2, -2));
    }
    painter.restore();
    drawTitle(painter, frame.translated(18, 0), view);
}

}  // namespace kalvero
