/*
 * Small helpers that adjust a picture, a button or nothing at all: each works on its arguments or
 * on Qt's current palette and keeps no state between calls.
 */
#include "q2app/Device/UiParts/AppUtilUi.h"

#include <QGuiApplication>
#include <QPalette>

#include "CommonSource/Controls/ThemedButton.h"
#include "platform/ui/UiFont.h"

namespace kalvero::q2 {
namespace {

constexpr double kTitleFontSize = 14;
// 72 dots per inch in dots per metre.
constexpr int kDotsPerMeterAt72 = 2835;
// Lightness runs 0–255; below the middle the window reads as dark.
constexpr int kMiddleLightness = 128;

}  // namespace

void AppUtilUi::convertImageSizeToDpi72(QImage& image) {
    // A null picture has no pixels to describe, so it is left untouched.
    if (image.isNull()) {
        return;
    }
    image.setDevicePixelRatio(1.0);
    // 72 / 0.0254 is about 2834.6, rounded to 2835 because Qt takes whole dots per metre.
    image.setDotsPerMeterX(kDotsPerMeterAt72);
    image.setDotsPerMeterY(kDotsPerMeterAt72);
}

void AppUtilUi::setAlignmentButton(ThemedButton& button, Qt::Alignment alignment,
                                   const QColor& color) {
    button.setFont(platform::UiFont::system(kTitleFontSize));
    button.cell().titleAlignment = alignment;
    button.cell().attributedTitleColor = color;
    // The cell fields are plain assignments, so the repaint has to be asked for here.
    button.update();
}

bool AppUtilUi::isDarkMode() {
    return QGuiApplication::palette().color(QPalette::Window).lightness() < kMiddleLightness;
}

}  // namespace kalvero::q2
