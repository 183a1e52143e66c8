#pragma once

#include <QColor>

class QPainter;

namespace kalvero {

class ZTSegmentedControl;

// Draws one segment of a themed segmented control as a flat block with its
// label centred; the selected segment's label is red. Segments overlap by one
// point, so no separator shows.
class ZTSegmentedCell {
  public:
    // The three colours of a segment's drawing.
    struct Colors {
        QColor selectedBody;
        QColor otherBody;
        QColor otherLabel;
    };

    void drawSegment(QPainter& painter, int segment, const ZTSegmentedControl& view) const;
    // The drawing with colours the caller chose; the selected label stays red.
    static void drawSegment(QPainter& painter, int segment, const ZTSegmentedControl& view,
                            const Colors& colors);
};

}  // namespace kalvero
