#pragma once

#include <QFont>

namespace kalvero::platform {

// The font every control draws with ("the system font of size N" of the
// layouts): the application's font at a pixel size, so sizes match the
// layouts' points whatever the screen's resolution.
class UiFont {
  public:
    static QFont system(double pixelSize);
    static QFont bold(double pixelSize);
};

}  // namespace kalvero::platform
