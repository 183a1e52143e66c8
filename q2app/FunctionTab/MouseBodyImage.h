#pragma once

#include <QImage>
#include <map>
#include <optional>
#include <string>

#include "CommonSource/Utility/MouseEnums.h"
#include "CommonSource/XML/MouseImage.h"
#include "platform/core/Color.h"

namespace kalvero::q2 {

// The pictures of the mouse tabs, taken from the connected mouse's definition
// pictures: the sensor tab's body for a lift-off distance and the LED tab's
// body for an LED state, either ready-made or composed from the body with
// transparent LED windows over the two LEDs painted in the colour. Every
// lookup goes by name; a name the definition does not hold gives none. A
// picture is decoded the first time it is asked for and kept for as long as
// this object (one connection), so a re-read only looks it up.
class MouseBodyImage {
  public:
    // The two LED windows of the composed body, in points, origin at the
    // picture's bottom left.
    static constexpr double kLedWindowX = 430, kLedWindowWidth = 90, kLedWindowHeight = 30;
    static constexpr double kIndicatorWindowY = 260, kLogoWindowY = 95;

    // No pictures: every lookup gives none.
    MouseBodyImage() = default;
    explicit MouseBodyImage(MouseImage images);

    std::optional<QImage> imageSensorTab(LoD mm) const;
    // The ready-made picture of the state; a colour number above 7 gives none.
    std::optional<QImage> imageLedIntegrated(LedColor inColor, Indicator inIndicator,
                                             Logo inLogo) const;
    // The body with transparent LED windows over the LEDs painted in the
    // colour, or grey where an LED is off; a new picture on every call.
    std::optional<QImage> imageLedAlpha(LedColor inColor, Indicator inIndicator, Logo inLogo) const;
    // The colour an LED of that colour is painted in.
    static platform::Color drawColor(LedColor inColor);
    // Whether the LED tab composes its picture: the definition holds the body
    // with transparent windows.
    bool composesLedPicture() const;
    // The picture under `name`; none for an empty name, a name the
    // definition lacks or bytes that are no picture.
    std::optional<QImage> picture(const std::string& name) const;
    const MouseProfile::TabBodyImagePaths& imagefiles() const { return images_.imagefiles; }
    // How many names have been decoded (pictures and failures alike).
    std::size_t decodedCount() const { return decoded_.size(); }

  private:
    MouseImage images_;
    mutable std::map<std::string, std::optional<QImage>> decoded_;
};

}  // namespace kalvero::q2
