#pragma once

#include <QColor>
#include <QImage>

#include <functional>
#include <string>
#include <vector>

#include "resources/keyboards/KeyboardLayout.h"

class QPainter;

namespace kalvero::pictures {

// Draws the three layers of a keyboard picture from a layout's geometry: the
// case, the top panel and the keytops. Every layer is the size of the whole
// body picture and transparent where it shows nothing, so the layers stack at
// the same origin and each key lands on its rectangle in the definitions.
class KeyboardPainter {
  public:
    // Pictures are drawn at 192 dpi: two pixels per point.
    static constexpr double kScale = 2.0;

    // The legend of a key by its default HID usage; empty draws none.
    using Legend = std::function<std::string(unsigned usage)>;

    // A key the layout does not hold (a keyboard's own function key), in
    // points of the body picture.
    struct ExtraKey {
        layouts::PointRect frame;
        layouts::PointRect top;
        std::string legend;
    };

    explicit KeyboardPainter(const layouts::KeyboardLayout& layout);

    QImage body(const QColor& caseColour) const;
    QImage panel(const QColor& caseColour) const;
    // The layout's keys, then the extra keys, drawn alike.
    QImage keytops(const QColor& keytopColour, const Legend& legend,
                   const std::vector<ExtraKey>& extraKeys = {}) const;

    // The colours the layers are drawn in, for a colour token of the lookup
    // ("BLACK", "GRAY2", ...).
    static QColor caseColour(const std::string& token);
    static QColor panelColour(const QColor& caseColour);
    static QColor keytopColour(const std::string& token);
    static QColor skirtColour(const QColor& keytopColour);
    static QColor legendColour(const QColor& keytopColour);

  private:
    QImage blank() const;
    // One key: the skirts over its frame rectangles first, then the faces
    // over its top rectangles, each bridged to the rectangle below it, and
    // the legend in its first face.
    static void drawKey(QPainter& painter, const std::vector<layouts::PointRect>& frames,
                        const std::vector<layouts::PointRect>& tops, const QColor& keytopColour,
                        const std::string& legend);

    const layouts::KeyboardLayout& layout_;
};

}  // namespace kalvero::pictures
