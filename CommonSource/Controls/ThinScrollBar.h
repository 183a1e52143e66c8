#pragma once

class QColor;
class QScrollBar;

namespace kalvero {

// The look of the programs' vertical scroll bars: a thin rounded knob on a
// ground of the list's choosing, without step arrows, as lists scroll on the
// desktop the layouts were drawn for.
class ThinScrollBar {
  public:
    // The bar's whole width in pixels.
    static constexpr int kWidth = 8;

    static void apply(QScrollBar& bar, const QColor& ground, const QColor& knob);
};

}  // namespace kalvero
