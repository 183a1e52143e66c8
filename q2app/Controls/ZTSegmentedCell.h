#pragma once

class QPainter;

namespace kalvero {
class ZTSegmentedControl;
}

namespace kalvero::q2 {

// Draws one segment of the older program's segmented control, coloured by the
// theme of the common settings (AppParam::appTheme), not the system's.
class ZTSegmentedCell {
  public:
    void drawSegment(QPainter& painter, int segment, const kalvero::ZTSegmentedControl& view) const;
};

}  // namespace kalvero::q2
