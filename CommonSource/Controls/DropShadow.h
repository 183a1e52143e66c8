#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <functional>

class QPainter;

namespace kalvero {

// The blurred silhouette of a picture in a colour, as a layer's drop shadow
// draws it, made once per process for each picture, colour and radius (the
// same picture drawn again gets the shadow already made). The result is
// `padding(radius, ratio)` pixels larger than the picture on every side and
// has the picture's pixel ratio.
//
// A box whose rows and columns are alike between its ends (a rectangle with
// rounded corners) has a shadow whose middle rows and columns are alike too:
// `ofBox` makes it for a small box of that shape, and `paintBox` stretches its
// middle to the box's size, so that a box resized again and again (a window
// dragged by its corner) costs the same at every size.
class DropShadow {
  public:
    // Paints a box's outline filling the rectangle it is given (points).
    using BoxShape = std::function<void(QPainter&, const QRectF&)>;

    static QImage of(const QImage& image, const QColor& colour, double radius);
    static int padding(double radius, double ratio);

    // The shadow of a box of `pixels` at `ratio` whose shape `shape` paints
    // and whose rows and columns are alike from `ends` points inside each
    // side on, ready for `paintBox`: what `of` makes of the box's picture
    // when the box is small, else of a smaller box of the same shape.
    static QImage ofBox(QSize pixels, double ratio, double ends, const BoxShape& shape,
                        const QColor& colour, double radius);
    // Paints a shadow `ofBox` made over `target` (the box's rectangle with
    // the padding on every side, in points), its middle row and column
    // stretched to fill it: the picture `of` makes of the whole box.
    static void paintBox(QPainter& painter, const QRectF& target, const QImage& shadow);
};

}  // namespace kalvero
