/*
 * Reads the settings and the connected device at every call and keeps nothing, so a change of
 * theme or language shows at the next call, while a QColor already handed out stays as it was.
 */
#include "CommonSource/Controls/Theme.h"

#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/ConnectedDevice.h"
#include "platform/ui/Localizer.h"
#include "platform/ui/QtColor.h"

namespace kalvero {

bool Theme::isDark() {
    return AppParam::appTheme == AppTheme::Dark;
}

QColor Theme::color(const platform::Color& light, const platform::Color& dark) {
    return platform::toQColor(isDark() ? dark : light);
}

QColor Theme::color(const platform::Color& color) {
    return platform::toQColor(color);
}

QString Theme::localized(const std::string& key) {
    // Every language but Japanese reads the English texts.
    const char* language = AppParam::appLanguage == AppLanguage::Japanese ? "ja" : "en";
    return platform::Localizer::shared().text(language, key);
}

bool Theme::keyboardModelLoaded() {
    return ConnectedDevice::traits().modelLoaded;
}

}  // namespace kalvero
