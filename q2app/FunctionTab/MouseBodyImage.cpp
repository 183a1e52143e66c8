#include "q2app/FunctionTab/MouseBodyImage.h"

#include <QPainter>

#include "CommonSource/XML/MouseImage.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/QtColor.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {

namespace {

using Paths = MouseProfile::TabBodyImagePaths;

// The picture names of one colour: both LEDs, the indicator alone, the logo alone.
struct ColourNames {
    std::string Paths::*both;
    std::string Paths::*indicator;
    std::string Paths::*logo;
};

// By LedColor number; Water is the definition's Cyan.
constexpr ColourNames kColourNames[] = {
    {&Paths::ledTabWhite, &Paths::ledTabIndiWhite, &Paths::ledTabLogoWhite},
    {&Paths::ledTabRed, &Paths::ledTabIndiRed, &Paths::ledTabLogoRed},
    {&Paths::ledTabGreen, &Paths::ledTabIndiGreen, &Paths::ledTabLogoGreen},
    {&Paths::ledTabBlue, &Paths::ledTabIndiBlue, &Paths::ledTabLogoBlue},
    {&Paths::ledTabPurple, &Paths::ledTabIndiPurple, &Paths::ledTabLogoPurple},
    {&Paths::ledTabYellow, &Paths::ledTabIndiYellow, &Paths::ledTabLogoYellow},
    {&Paths::ledTabCyan, &Paths::ledTabIndiCyan, &Paths::ledTabLogoCyan},
};

// A rectangle given from the picture's bottom left, in the picture's
// top-left coordinates.
QRectF fromBottom(double pictureHeight, double x, double y, double width, double height) {
    return QRectF(x, pictureHeight - (y + height), width, height);
}

}  // namespace

std::optional<QImage> MouseBodyImage::picture(const MouseImage& images, const std::string& name) {
    if (name.empty()) {
        return std::nullopt;
    }
    const auto found = images.deviceimages.find(name);
    if (found == images.deviceimages.end()) {
        return std::nullopt;
    }
    QImage image = QImage::fromData(reinterpret_cast<const uchar*>(found->second.data()),
                                    static_cast<int>(found->second.size()));
    if (image.isNull()) {
        return std::nullopt;
    }
    image.setDevicePixelRatio(platform::ImageLibrary::pixelRatioOfName(name));
    return image;
}

std::optional<QImage> MouseBodyImage::imageSensorTab(const MouseImage& images, LoD mm) {
    return picture(images, mm == LoD::LoD_3mm ? images.imagefiles.sensorTabLoDHigh
                                              : images.imagefiles.sensorTabLoDLow);
}

std::optional<QImage> MouseBodyImage::imageLedIntegrated(const MouseImage& images, LedColor inColor,
                                                         Indicator inIndicator, Logo inLogo) {
    const bool indicatorOn = inIndicator == Indicator::Enable;
    const bool logoOn = inLogo == Logo::Enable;
    if (inColor == LedColor::Off || (!indicatorOn && !logoOn)) {
        return picture(images, images.imagefiles.ledTabOff);
    }
    // The number itself: a colour outside the enumeration has no raw value.
    const auto number = static_cast<std::uint64_t>(inColor);
    if (number >= std::size(kColourNames)) {
        return std::nullopt;
    }
    const ColourNames& names = kColourNames[number];
    const auto member = indicatorOn && logoOn ? names.both
                        : indicatorOn         ? names.indicator
                                              : names.logo;
    return picture(images, images.imagefiles.*member);
}

std::optional<QImage> MouseBodyImage::imageLedAlpha(const MouseImage& images, LedColor inColor,
                                                    Indicator inIndicator, Logo inLogo) {
    const std::optional<QImage> body = picture(images, images.imagefiles.ledTabAlpha);
    if (!body) {
        return std::nullopt;
    }
    const double ratio = body->devicePixelRatio();
    QImage composed(body->size(), QImage::Format_ARGB32_Premultiplied);
    composed.setDevicePixelRatio(ratio);
    composed.fill(Qt::transparent);
    const double height = body->height() / ratio;
    const QColor lit = platform::toQColor(drawColor(inColor));
    const QColor off = platform::toQColor(AppParam::IndicatorButtonColorOff);
    QPainter painter(&composed);
    painter.fillRect(
        fromBottom(height, kLedWindowX, kIndicatorWindowY, kLedWindowWidth, kLedWindowHeight),
        inIndicator == Indicator::Enable ? lit : off);
    painter.fillRect(
        fromBottom(height, kLedWindowX, kLogoWindowY, kLedWindowWidth, kLedWindowHeight),
        inLogo == Logo::Enable ? lit : off);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    painter.drawImage(QPointF(0, 0), *body);
    painter.end();
    return composed;
}

platform::Color MouseBodyImage::drawColor(LedColor inColor) {
    switch (inColor) {
        case LedColor::Red:
            return AppParam::IndicatorButtonColorRed;
        case LedColor::Green:
            return AppParam::IndicatorButtonColorGreen;
        case LedColor::Blue:
            return AppParam::IndicatorButtonColorBlue;
        case LedColor::Purple:
            return AppParam::IndicatorButtonColorMagenta;
        case LedColor::Yellow:
            return AppParam::IndicatorButtonColorYellow;
        case LedColor::Water:
            return AppParam::IndicatorButtonColorCyan;
        case LedColor::Off:
            return AppParam::IndicatorButtonColorOff;
        default:
            return AppParam::IndicatorButtonColorWhite;
    }
}

bool MouseBodyImage::composesLedPicture(const MouseImage& images) {
    return !images.deviceimages.empty() &&
           images.deviceimages.count(images.imagefiles.ledTabAlpha) != 0;
}

}  // namespace kalvero::q2
