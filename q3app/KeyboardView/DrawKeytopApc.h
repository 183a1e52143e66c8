#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <memory>

class QPainter;

namespace kalvero {
class KeyboardEntryQ3;
class KeytopEntryQ3;
}  // namespace kalvero

namespace kalvero::q3 {

// Paints every key in the colour of its APC level (the keyboard-wide level in
// collective mode, the key's own in an individual set) and, on keyboards with
// user-custom levels, the number of each key's user level.
class DrawKeytopApc {
  public:
    explicit DrawKeytopApc(std::shared_ptr<KeyboardEntryQ3> keyboard);

    std::shared_ptr<KeyboardEntryQ3> keyboard;

    void draw(QPainter& painter, const QRectF& bounds) const;
    // The number in the lower right corner of a key top (`rect`, y-up).
    static void DrawKeytopApcText(QPainter& painter, double viewHeight, const QRectF& rect,
                                  const QString& text, const QColor& color);

  private:
    // The key's fill and, for a user level, the number it shows (0 for none).
    std::pair<QColor, int> keyPaint(const KeytopEntryQ3& key) const;
};

}  // namespace kalvero::q3
