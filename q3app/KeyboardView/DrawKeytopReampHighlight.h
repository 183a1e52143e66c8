#pragma once

#include <QRectF>
#include <memory>

class QPainter;

namespace kalvero {
class KeyboardEntryQ3;
}  // namespace kalvero

namespace kalvero::q3 {

// Paints a soft radial highlight on the selected key of the key-mapping tab
// (the key a dragged code would land on).
class DrawKeytopReampHighlight {
  public:
    explicit DrawKeytopReampHighlight(std::shared_ptr<KeyboardEntryQ3> keyboard);

    std::shared_ptr<KeyboardEntryQ3> keyboard;

    void draw(QPainter& painter, const QRectF& bounds) const;
};

}  // namespace kalvero::q3
