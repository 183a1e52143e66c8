#include "CommonSource/Controls/Theme.h"

#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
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
    const char* language = AppParam::appLanguage == AppLanguage::Japanese ? "ja" : "en";
    return platform::Localizer::shared().text(language, key);
}

bool Theme::keyboardModelLoaded() {
    const std::shared_ptr<IDeviceEntry> device = AppParam::device();
    if (const auto* keyboard = dynamic_cast<const KeyboardEntryQ3*>(device.get())) {
        return !keyboard->keyboardType.empty();
    }
    // Another kind of entry (a mouse) counts once it is bound to a definition.
    return device != nullptr && device->isEnable();
}

}  // namespace kalvero
