#pragma once

class QPainter;

namespace kalvero {

class ZTSegmentedControl;

// Draws one segment of a themed segmented control as a flat block with its
// label centred; the selected segment's label is red. Segments overlap by one
// point, so no separator shows.
class ZTSegmentedCell {
  public:
    void drawSegment(QPainter& painter, int segment, const ZTSegmentedControl& view) const;
};

}  // namespace kalvero
