/*
 * Draws the box from the button's enabled and checked states and from inMouse, then leaves the
 * title to drawTitle(). A disabled box is one plain filled square, while an enabled one gets its
 * border first, then a fill and mark when on, or a hover fill when off.
 */
#include "CommonSource/Controls/ZTCheckBoxCell.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>

#include "CommonSource/Controls/SystemColor.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Utility/AppParam.h"

namespace kalvero {

void ZTCheckBoxCell::draw(QPainter& painter, const QRectF& frame, const QAbstractButton& view) {
    // For a frame at (0, 0) the box covers x 1 to 13 and y 5 to 17, which leaves 5 points before
    // the title's frame at x 18.
    const QRectF box(frame.x() + 1, frame.y() + 5, 12, 12);
    painter.save();
    if (view.isEnabled()) {
        drawEnabledBox(painter, box, view.isChecked());
    } else {
        painter.fillRect(
            box, Theme::color(AppParam::ButtonMouseOnColorLight, AppParam::ButtonMouseOnColorDark));
    }
    // Restored before the title, so the box's pen, brush and antialiasing do not carry over to it.
    painter.restore();
    drawTitle(painter, frame.translated(18, 2), view);
}

void ZTCheckBoxCell::drawEnabledBox(QPainter& painter, const QRectF& box, bool on) const {
    // The border runs just outside the box, so the fills below leave all of it.
    painter.setPen(QPen(Theme::color(SystemColor::black, SystemColor::white), 1.0));
    painter.setBrush(Qt::NoBrush);
    // For a box at (1, 5) the unsmoothed border takes columns 0 and 13, and the fill columns 1 to
    // 12 between them.
    painter.drawRect(box.adjusted(-1, -1, 0, 0));
    if (on) {
        const QColor fill = inMouse ? Theme::color(SystemColor::darkGray, SystemColor::lightGray)
                                    : Theme::color(SystemColor::black, SystemColor::white);
        painter.fillRect(box, fill);
        QPainterPath mark;
        // Offsets are from the box's top left, y downwards: the short arm drops to (5, 10), the
        // long one rises to (11, 2).
        mark.moveTo(box.topLeft() + QPointF(2, 4));
        mark.lineTo(box.topLeft() + QPointF(5, 10));
        mark.lineTo(box.topLeft() + QPointF(11, 2));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.strokePath(mark, QPen(Theme::color(SystemColor::white, SystemColor::black), 2.0));
    } else if (inMouse) {
        painter.fillRect(box, Theme::color(AppParam::BackgroundColorHilightLight,
                                           AppParam::BackgroundColorHilightDark));
    }
}

QColor ZTCheckBoxCell::titleColor(const QAbstractButton& view) const {
    // Unless changeTextColorGrayout is set, a disabled box keeps the enabled title colour.
    if (!view.isEnabled() && changeTextColorGrayout) {
        return Theme::color(AppParam::ButtonDisableTitleColorLight,
                            AppParam::ButtonDisableTitleColorDark);
    }
    return Theme::color(AppParam::ButtonEnableTitleColorLight,
                        AppParam::ButtonEnableTitleColorDark);
}

}  // namespace kalvero
