#pragma once

namespace kalvero::platform {

// A colour as the settings and drawing code use it: red, green, blue and alpha
// as fractions from 0 to 1. UI code converts it to QColor where it paints.
struct Color {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 0.0;

    // Components given as 8-bit values n (fraction n/255) and alpha as a fraction.
    static constexpr Color fromBytes(int red, int green, int blue, double alpha) {
        return Color{red / 255.0, green / 255.0, blue / 255.0, alpha};
    }
    static constexpr Color grey(int value, double alpha) {
        return fromBytes(value, value, value, alpha);
    }

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace kalvero::platform
