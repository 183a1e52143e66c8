#include "platform/core/SystemLocale.h"

#include <QLocale>

namespace kalvero::platform {

std::string SystemLocale::languageCode() {
    // The default locale is the system's unless the program has set another.
    const std::string name = QLocale().name().toStdString();  // "ja_JP"
    return name.substr(0, name.find('_'));
}

std::vector<std::string> SystemLocale::preferredLanguages() {
    std::vector<std::string> languages;
    for (const QString& language : QLocale::system().uiLanguages()) {
        languages.push_back(language.toStdString());
    }
    return languages;
}

}  // namespace kalvero::platform
