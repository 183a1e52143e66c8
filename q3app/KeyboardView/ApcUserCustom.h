#pragma once

#include <QImage>
#include <optional>

#include "platform/core/Color.h"

namespace kalvero::q3 {

// The colours of actuation strokes and the small pictures of the sixteen
// user-custom APC levels. A shallow point is blue, a deep one red, so a level
// has the same colour on the APC panel and on the keys of the keyboard picture.
class ApcUserCustom {
  public:
    explicit ApcUserCustom(int stroke = 0) : stroke(stroke) {}

    // Actuation stroke in hundredths of a millimetre (150 is 1.5 mm).
    int stroke = 0;

    // The colour of a stroke with the given alpha. Every component stays in
    // 0-255: the keyboard may hold any 16-bit stroke, and the deepest band's
    // formula runs out of range beyond the strokes the editor offers.
    static platform::Color apcStrokeToRGB(int stroke, double alpha);

    // The disc behind the chosen user button: the size of "click-1", filled
    // with the stroke's colour at alpha 0.3. None without that picture.
    std::optional<QImage> imageSelectBackground() const;

    // The key icon "icon-apc-key-user" in `color`; none without the icon.
    static std::optional<QImage> createApcImage(const platform::Color& color);

    // `image` cut to the shape (alpha) of `mask`, at the size of `image`;
    // none when either picture is empty.
    static std::optional<QImage> compositeImage(const QImage& image, const QImage& mask);
};

}  // namespace kalvero::q3
