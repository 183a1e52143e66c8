#pragma once

#include <QRectF>

#include "platform/core/Color.h"

class QPainter;
class QSlider;

namespace kalvero {

// The themed slider's drawing: a thin grey track, the progress part and a
// narrow rounded knob in white (Dark) or black (Light); no tick marks.
class ZTSliderCell {
  public:
    ZTSliderCell();

    // The knob colour of the last drawing.
    platform::Color backgroundColor;

    // `bar` is the track's rectangle, `knob` the rectangle the knob travels in.
    void drawBarInside(QPainter& painter, const QRectF& bar, const QSlider& slider) const;
    void drawKnob(QPainter& painter, const QRectF& knob, const QSlider& slider);

    // Where the value lies between minimum and maximum, 0 to 1.
    static double fraction(const QSlider& slider);
};

}  // namespace kalvero
