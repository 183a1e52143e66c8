#pragma once

#include <QColor>
#include <QString>
#include <string>

#include "platform/core/Color.h"

namespace kalvero {

// What every control asks of the run's appearance: the theme (Dark when
// AppParam::appTheme is Dark, Light for anything else), its colours as Qt
// colours, and the localised texts of the current language.
class Theme {
  public:
    Theme() = delete;

    static bool isDark();
    static QColor color(const platform::Color& light, const platform::Color& dark);
    static QColor color(const platform::Color& color);
    // The text of `key` in AppParam::appLanguage; the key itself when missing.
    static QString localized(const std::string& key);
    // Whether the connected device has a keyboard model loaded, read afresh
    // through ConnectedDevice at every call; the hover rules of the newer
    // application ask it at every draw.
    static bool keyboardModelLoaded();
};

}  // namespace kalvero
