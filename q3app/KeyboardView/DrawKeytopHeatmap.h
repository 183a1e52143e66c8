#pragma once

#include <QRectF>
#include <memory>

class QPainter;

namespace kalvero {
class KeyboardEntryQ3;
}  // namespace kalvero

namespace kalvero::q3 {

// Paints a translucent disc on every key whose stroke counter is not zero:
// blue for the fewest strokes, green for the middle, red for the most.
class DrawKeytopHeatmap {
  public:
    explicit DrawKeytopHeatmap(std::shared_ptr<KeyboardEntryQ3> keyboard);

    std::shared_ptr<KeyboardEntryQ3> keyboard;
    double heatmapEllipseW = 54;

    void draw(QPainter& painter, const QRectF& bounds) const;
};

}  // namespace kalvero::q3
