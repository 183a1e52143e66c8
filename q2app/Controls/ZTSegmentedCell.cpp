/*
 * Turns the program's theme into three colours and lets the kit's cell do the drawing. The theme
 * is read at each call, so a repaint follows a change. Outside Dark, lightGray moves from the
 * first colour to the second.
 */
#include "q2app/Controls/ZTSegmentedCell.h"

#include "CommonSource/Controls/SystemColor.h"
#include "CommonSource/Controls/ZTSegmentedCell.h"
#include "platform/ui/QtColor.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {

void ZTSegmentedCell::drawSegment(QPainter& painter, int segment,
                                  const kalvero::ZTSegmentedControl& view) const {
    using platform::toQColor;
    const bool dark = AppParam::appTheme == AppTheme::Dark;
    const kalvero::ZTSegmentedCell::Colors colors{
        toQColor(dark ? SystemColor::lightGray : AppParam::ButtonColorLight),
        toQColor(dark ? AppParam::ButtonColorDark : SystemColor::lightGray),
        toQColor(SystemColor::darkGray)};
    kalvero::ZTSegmentedCell::drawSegment(painter, segment, view, colors);
}

}  // namespace kalvero::q2
