/*
 * Draws the pop-up button in two passes: a theme-coloured fill with a chevron at the right end,
 * then the title. The fill covers the whole frame, so it has to come first or it would hide the
 * title.
 */
#include "CommonSource/Controls/ZTPopupButtonCell.h"

#include <QComboBox>
#include <QPainter>
#include <QPainterPath>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Utility/AppParam.h"

namespace kalvero {

// Needs both the flag and a fixed title; with either missing the current item's text is used.
QString ZTPopupButtonCell::titleFor(const QComboBox& view) const {
    return isFixedDrawTitle && fixedTitle ? *fixedTitle : view.currentText();
}

void ZTPopupButtonCell::drawTitle(QPainter& painter, const QRectF& frame,
                                  const QComboBox& view) const {
    const QColor colour = view.isEnabled() ? Theme::color(AppParam::ButtonEnableTitleColorLight,
                                                          AppParam::ButtonEnableTitleColorDark)
                                           : Theme::color(AppParam::ButtonDisableTitleColorLight,
                                                          AppParam::ButtonDisableTitleColorDark);
    painter.save();
    painter.setFont(view.font());
    painter.setPen(colour);
    // Clear of the chevron at the right end.
    painter.drawText(frame.adjusted(8, 0, -20, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     titleFor(view));
    painter.restore();
}

void ZTPopupButtonCell::drawBorderAndBackground(QPainter& painter, const QRectF& frame) const {
    painter.fillRect(frame, Theme::color(AppParam::ButtonColorLight, AppParam::ButtonColorDark));
    // In a frame 100 by 24 at the origin the chevron runs from (85, 9) down to (90, 15) and up to
    // (95, 9), 5 clear of the right edge; the title's area ends at 80.
    const double ax = frame.x() + frame.width() - 15;
    const double ay = frame.y() + frame.height() * 0.5 - 3;
    QPainterPath chevron;
    chevron.moveTo(ax, ay);
    chevron.lineTo(ax + 5, ay + 6);
    chevron.moveTo(ax + 10, ay);
    chevron.lineTo(ax + 5, ay + 6);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(
        chevron, QPen(Theme::color(AppParam::FontColorDarkGray1, AppParam::FontColorWhite), 1.0));
    painter.restore();
}

}  // namespace kalvero
