/*
 * Resizes a copy of the application's font.
 */
#include "platform/ui/UiFont.h"

#include <QGuiApplication>
#include <cmath>

namespace kalvero::platform {

QFont UiFont::system(double pixelSize) {
    QFont font = QGuiApplication::font();
    // setPixelSize() needs a size above zero: 12.5 becomes 13, 0.2 becomes 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    return font;
}

QFont UiFont::bold(double pixelSize) {
    QFont font = system(pixelSize);
    font.setBold(true);
    return font;
}

}  // namespace kalvero::platform
