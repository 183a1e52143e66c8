/*
 * Turns a stroke value into a colour and makes tinted pictures from it. imageSelectBackground
 * paints a translucent ellipse in the stroke's colour, and createApcImage fills a picture with a
 * given colour and has compositeImage cut it to the key icon's shape. Picture sizes and pixel
 * ratios come from the loaded theme pictures, and a picture that cannot be loaded gives no result.
 */
#include "q3app/KeyboardView/ApcUserCustom.h"

#include <QPainter>
#include <algorithm>
#include <array>

#include "CommonSource/Utility/UiParts/AppUtilImages.h"
#include "platform/ui/QtColor.h"

namespace kalvero::q3 {
namespace {

using Rgb = std::array<int, 3>;

// The colour bands, each from its first stroke: s < 10 is black; the last
// band has no upper end. Divisions are integer divisions of non-negative values.
Rgb strokeBand(int s) {
    if (s < 10) {
        return {0, 0, 0};
    }
    if (s < 80) {
        // Multiplying before dividing keeps the integer steps fine: s = 45 gives 100 + 94 * 35 /
        // 70 = 147, so (0, 147, 255).
        return {0, 100 + 94 * (s - 10) / 70, 255};
    }
    if (s < 150) {
        return {91 * (s - 80) / 70, 194 + 18 * (s - 80) / 70, 254 - 254 * (s - 80) / 70};
    }
    if (s < 220) {
        return {91 + 163 * (s - 150) / 70, 212 - 13 * (s - 150) / 70, 0};
    }
    // This band is open-ended, so the arithmetic is widened against overflow and clamped: s = 300
    // gives (236, 28, 36), while at s = 400 green would be -185 and becomes 0.
    const long long d = s - 220;
    return {static_cast<int>(std::clamp(254 - 18 * d / 80, 0LL, 255LL)),
            static_cast<int>(std::clamp(199 - 171 * d / 80, 0LL, 255LL)),
            static_cast<int>(std::clamp(36 * d / 80, 0LL, 255LL))};
}

constexpr const char* kDiscPicture = "click-1@2x.png";
constexpr const char* kKeyIconPicture = "icon-apc-key-user@2x.png";

QImage blankLike(const QImage& model) {
    QImage image(model.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(model.devicePixelRatio());
    // A new QImage holds undefined pixels, so it must be cleared before anything is painted over
    // it.
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

platform::Color ApcUserCustom::apcStrokeToRGB(int stroke, double alpha) {
    const Rgb c = strokeBand(stroke);
    return platform::Color::fromBytes(c[0], c[1], c[2], alpha);
}

std::optional<QImage> ApcUserCustom::imageSelectBackground() const {
    // The disc lends only its size and pixel ratio; its own pixels are not drawn.
    const auto disc = AppUtil::getImageLightOrDark(kDiscPicture);
    if (!disc || disc->isNull()) {
        return std::nullopt;
    }
    QImage image = blankLike(*disc);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(platform::toQColor(apcStrokeToRGB(stroke, 0.3)));
    // The painter works in logical units: 40 pixels at a ratio of 2 are 20 units wide.
    const double ratio = image.devicePixelRatio();
    painter.drawEllipse(QRectF(0, 0, image.width() / ratio, image.height() / ratio));
    return image;
}

std::optional<QImage> ApcUserCustom::createApcImage(const platform::Color& color) {
    const auto icon = AppUtil::getImageLightOrDark(kKeyIconPicture);
    if (!icon || icon->isNull()) {
        return std::nullopt;
    }
    QImage filled = blankLike(*icon);
    filled.fill(platform::toQColor(color));
    return compositeImage(filled, *icon);
}

std::optional<QImage> ApcUserCustom::compositeImage(const QImage& image, const QImage& mask) {
    if (image.isNull() || mask.isNull()) {
        return std::nullopt;
    }
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&result);
    // DestinationIn multiplies what is already there by the mask's alpha and ignores the mask's
    // colours: full alpha keeps a pixel, half alpha halves it, and zero clears it. The mask is
    // stretched to the image's size.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    const double ratio = result.devicePixelRatio();
    painter.drawImage(QRectF(0, 0, result.width() / ratio, result.height() / ratio), mask);
    return result;
}

}  // namespace kalvero::q3
