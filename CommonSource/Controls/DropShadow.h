#pragma once

#include <QColor>
#include <QImage>

namespace kalvero {

// The blurred silhouette of a picture in a colour, as a layer's drop shadow
// draws it, made once per process for each picture, colour and radius (the
// same picture drawn again gets the shadow already made). The result is
// `padding(radius, ratio)` pixels larger than the picture on every side and
// has the picture's pixel ratio.
class DropShadow {
  public:
    static QImage of(const QImage& image, const QColor& colour, double radius);
    static int padding(double radius, double ratio);
};

}  // namespace kalvero
