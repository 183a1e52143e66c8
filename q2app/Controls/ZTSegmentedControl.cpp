/*
 * Sends the kit control's segment drawing to this program's own cell.
 */
#include "q2app/Controls/ZTSegmentedControl.h"

namespace kalvero::q2 {

void ZTSegmentedControl::drawSegment(QPainter& painter, int segment) {
    cell_.drawSegment(painter, segment, *this);
}

}  // namespace kalvero::q2
