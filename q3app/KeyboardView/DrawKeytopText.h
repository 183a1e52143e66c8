#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

class QPainter;

namespace kalvero {
class KeyboardEntryQ3;
}  // namespace kalvero

namespace kalvero::q3 {

// Paints the labels of the keys' current assignments while the picture shows
// the remap map: one line centred on the key top, two lines when a label is
// too wide, or one line at the top for letters.
class DrawKeytopText {
  public:
    DrawKeytopText(std::shared_ptr<KeyboardEntryQ3> keyboard, bool previewMode);

    std::shared_ptr<KeyboardEntryQ3> keyboard;
    bool previewMode = false;
    // Usages whose first two words stay together on a line (the JIS list on
    // a JIS layout, else the US list).
    std::vector<int> adjustKeytopText_keyJP{49, 137, 144, 145, 226, 227, 230, 231};
    std::vector<int> adjustKeytopText_keyUS{226, 227, 230, 231};

    // `bounds` is the overlay's y-up rectangle; the painter paints the
    // overlay in its own (top-left) coordinates.
    void draw(QPainter& painter, const QRectF& bounds) const;

    // One key's label; `frame` and `keytop` are the key's first rectangles, y-up.
    void DrawKeytopText_(QPainter& painter, const QRectF& bounds, const QRectF& frame,
                         const QRectF& keytop, const QString& text, bool drawTop,
                         const QColor& color, bool adjust) const;

  private:
    // One line into the y-up rectangle, from its top edge, cut at the tail.
    void drawLine(QPainter& painter, const QString& text, const QRectF& rect,
                  double viewHeight) const;

    // The labels' font, measured once per redraw.
    QFont font_;
    QFontMetricsF metrics_;
};

}  // namespace kalvero::q3
