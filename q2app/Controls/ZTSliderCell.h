#pragma once

#include <QRectF>

#include "platform/core/Color.h"

class QPainter;

namespace kalvero::q2 {

// The older program's slider track: a flat bar 5 points high; the knob is the
// slider's own.
class ZTSliderCell {
  public:
    ZTSliderCell();

    platform::Color backgroundColor;

    // `inside` is the track's rectangle; only its origin and width are used.
    void drawBar(QPainter& painter, const QRectF& inside) const;
};

}  // namespace kalvero::q2
