#pragma once

#include <QImage>
#include <optional>
#include <string>

#include "CommonSource/Utility/MouseEnums.h"
#include "platform/core/Color.h"

namespace kalvero {
class MouseImage;
}

namespace kalvero::q2 {

// The pictures of the mouse tabs, taken from the connected mouse's cached
// definition pictures: the sensor tab's body for a lift-off distance and the
// LED tab's body for an LED state, either ready-made or composed from the
// body with transparent LED windows over the two LEDs painted in the colour.
// Every lookup goes by name; a name the cache does not hold gives none.
class MouseBodyImage {
  public:
    MouseBodyImage() = delete;

    // The two LED windows of the composed body, in points, origin at the
    // picture's bottom left.
    static constexpr double kLedWindowX = 430, kLedWindowWidth = 90, kLedWindowHeight = 30;
    static constexpr double kIndicatorWindowY = 260, kLogoWindowY = 95;

    static std::optional<QImage> imageSensorTab(const MouseImage& images, LoD mm);
    // The ready-made picture of the state; a colour number above 7 gives none.
    static std::optional<QImage> imageLedIntegrated(const MouseImage& images, LedColor inColor,
                                                    Indicator inIndicator, Logo inLogo);
    // The body with transparent LED windows over the LEDs painted in the
    // colour, or grey where an LED is off; a new picture on every call.
    static std::optional<QImage> imageLedAlpha(const MouseImage& images, LedColor inColor,
                                               Indicator inIndicator, Logo inLogo);
    // The colour an LED of that colour is painted in.
    static platform::Color drawColor(LedColor inColor);
    // Whether the LED tab composes its picture: the cache holds the body
    // with transparent windows.
    static bool composesLedPicture(const MouseImage& images);
    // The cached picture under `name`, decoded; none for an empty name, a
    // name the cache lacks or bytes that are no picture.
    static std::optional<QImage> picture(const MouseImage& images, const std::string& name);
};

}  // namespace kalvero::q2
