/*
 * Fills the ground and then draws the title over it. Both colours follow isDarkMode, which is read
 * from the theme when the cell is built, not at each drawing.
 */
#include "CommonSource/Controls/ZTTableHeaderCell.h"

#include <QPainter>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Utility/AppParam.h"

namespace kalvero {

ZTTableHeaderCell::ZTTableHeaderCell(const QString& title)
    : title(title), isDarkMode(Theme::isDark()) {}

void ZTTableHeaderCell::draw(QPainter& painter, const QRectF& frame) const {
    painter.fillRect(frame, Theme::color(isDarkMode ? AppParam::TableViewBackColorDark
                                                    : AppParam::TableViewBackColorLight));
    drawInterior(painter, frame);
}

void ZTTableHeaderCell::drawInterior(QPainter& painter, const QRectF& frame) const {
    painter.save();
    painter.setPen(Theme::color(isDarkMode ? AppParam::ButtonEnableTitleColorDark
                                           : AppParam::ButtonEnableTitleColorLight));
    // The rectangle is moved, not shrunk, so it passes the frame's right edge by 8 points when
    // indented and its bottom by 3.
    const QRectF area = frame.translated(isCentering ? 0 : 8, 3);
    painter.drawText(area, (isCentering ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop, title);
    painter.restore();
}

}  // namespace kalvero
