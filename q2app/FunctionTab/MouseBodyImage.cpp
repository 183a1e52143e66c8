/*
 * Picks or paints the body picture for a mouse's lift-off distance or LED state from the encoded
 * pictures of its definition. Ready-made pictures are chosen by name, with kColourNames leading
 * from a colour and its lit LEDs to that name; the composed one is painted beneath a body with
 * transparent windows. The image getters all go through picture, which decodes on demand and
 * writes the cache although it is const, so calls from several threads would need a lock.
 */
#include "q2app/FunctionTab/MouseBodyImage.h"

#include <QPainter>

#include "platform/ui/ImageLibrary.h"
#include "platform/ui/QtColor.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {

namespace {

using Paths = MouseProfile::TabBodyImagePaths;

// The picture names of one colour: both LEDs, the indicator alone, the logo alone.
struct ColourNames {
    // Pointers to members, so the table holds no names itself and a lookup reads them from the
    // definition in images_.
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
    // The top edge is the picture's height less the rectangle's upper edge measured from below: in
    // a picture 400 high, the indicator window at 260 and 30 high starts at 400 - 290 = 110.
    return QRectF(x, pictureHeight - (y + height), width, height);
}

}  // namespace

MouseBodyImage::MouseBodyImage(MouseImage images) : images_(std::move(images)) {}

std::optional<QImage> MouseBodyImage::picture(const std::string& name) const {
    if (name.empty()) {
        return std::nullopt;
    }
    if (const auto done = decoded_.find(name); done != decoded_.end()) {
        return done->second;
    }
    // The empty entry goes in before the lookup, so a missing name or undecodable bytes are
    // remembered as a failure and not tried again.
    std::optional<QImage>& entry = decoded_[name];
    const auto found = images_.deviceimages.find(name);
    if (found == images_.deviceimages.end()) {
        return entry;
    }
    QImage image = QImage::fromData(reinterpret_cast<const uchar*>(found->second.data()),
                                    static_cast<int>(found->second.size()));
    if (!image.isNull()) {
        // Kept in the form the screen takes, so that showing it converts nothing.
        if (image.hasAlphaChannel()) {
            image.convertTo(QImage::Format_ARGB32_Premultiplied);
        }
        image.setDevicePixelRatio(platform::ImageLibrary::pixelRatioOfName(name));
        entry = std::move(image);
    }
    return entry;
}

std::optional<QImage> MouseBodyImage::imageSensorTab(LoD mm) const {
    return picture(mm == LoD::LoD_3mm ? images_.imagefiles.sensorTabLoDHigh
                                      : images_.imagefiles.sensorTabLoDLow);
}

std::optional<QImage> MouseBodyImage::imageLedIntegrated(LedColor inColor, Indicator inIndicator,
                                                         Logo inLogo) const {
    const bool indicatorOn = inIndicator == Indicator::Enable;
    const bool logoOn = inLogo == Logo::Enable;
    // Off, or both LEDs dark, gives one picture whatever the colour; past this test at least one
    // LED is lit, which the choice of member below relies on.
    if (inColor == LedColor::Off || (!indicatorOn && !logoOn)) {
        return picture(images_.imagefiles.ledTabOff);
    }
    // The number itself: a colour outside the enumeration has no raw value.
    const auto number = static_cast<std::uint64_t>(inColor);
    // The table has seven rows, so 0 to 6 pass; a negative number would turn into a huge unsigned
    // one and fail here too.
    if (number >= std::size(kColourNames)) {
        return std::nullopt;
    }
    const ColourNames& names = kColourNames[number];
    const auto member = indicatorOn && logoOn ? names.both
                        : indicatorOn         ? names.indicator
                                              : names.logo;
    return picture(images_.imagefiles.*member);
}

std::optional<QImage> MouseBodyImage::imageLedAlpha(LedColor inColor, Indicator inIndicator,
                                                    Logo inLogo) const {
    const std::optional<QImage> body = picture(images_.imagefiles.ledTabAlpha);
    if (!body) {
        return std::nullopt;
    }
    const double ratio = body->devicePixelRatio();
    QImage composed(body->size(), QImage::Format_ARGB32_Premultiplied);
    // Set before the painter starts, so that it works in points like the window constants: a body
    // 1200 pixels high at ratio 2 has a height of 600.
    composed.setDevicePixelRatio(ratio);
    // A new QImage starts with undefined pixels, which would show through the body's transparent
    // parts.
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
    // The body goes on last: its opaque parts cover whatever of the rectangles reaches past the
    // windows, and the colours show where it is transparent.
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

bool MouseBodyImage::composesLedPicture() const {
    // Tests only that the name is held; if its bytes do not decode, imageLedAlpha still gives
    // none.
    return !images_.deviceimages.empty() &&
           images_.deviceimages.count(images_.imagefiles.ledTabAlpha) != 0;
}

}  // namespace kalvero::q2
