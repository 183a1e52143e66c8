/*
 * Paints one segment at a time, taking the size, label and selection from the control at each
 * call. The member version picks the theme's colours and passes them to the static one, which does
 * all the drawing and can be called without a cell.
 */
#include "CommonSource/Controls/ZTSegmentedCell.h"

#include <QFontMetricsF>
#include <QPainter>

#include "CommonSource/Controls/SystemColor.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTSegmentedControl.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/UiFont.h"

namespace kalvero {
namespace {

const QColor kSystemRed(255, 59, 48);

}  // namespace

void ZTSegmentedCell::drawSegment(QPainter& painter, int segment,
                                  const ZTSegmentedControl& view) const {
    drawSegment(painter, segment, view,
                {Theme::color(AppParam::ButtonColorLight, SystemColor::lightGray),
                 Theme::color(SystemColor::lightGray, AppParam::ButtonColorDark),
                 Theme::color(SystemColor::darkGray)});
}

void ZTSegmentedCell::drawSegment(QPainter& painter, int segment, const ZTSegmentedControl& view,
                                  const Colors& colors) {
    const int count = view.segmentCount();
    // Keeps the division below from a zero count.
    if (count <= 0) {
        return;
    }
    const double width = static_cast<double>(view.width()) / count;
    const double height = view.height();
    const double x = width * segment;
    const bool selected = segment == view.selectedSegment();
    // The extra point is covered by the next segment's fill, so segments must be painted from left
    // to right.
    painter.fillRect(QRectF(x, 0, width + 1, height),
                     selected ? colors.selectedBody : colors.otherBody);

    const QString label = view.labelForSegment(segment);
    const QFont font = platform::UiFont::system(15);
    const QRectF bounds =
        QFontMetricsF(font).boundingRect(QRectF(0, 0, width, height), Qt::AlignLeft, label);
    painter.save();
    painter.setFont(font);
    painter.setPen(selected ? kSystemRed : colors.otherLabel);
    // Centres the label by its left edge: in the second of three segments 100 wide, a label 40
    // wide with bounds at 0 starts at 100 + 50 - 20 = 130.
    painter.drawText(QRectF(x + width / 2 - (bounds.width() / 2 + bounds.x()), 0, width, height),
                     Qt::AlignLeft | Qt::AlignTop, label);
    painter.restore();
}

}  // namespace kalvero
