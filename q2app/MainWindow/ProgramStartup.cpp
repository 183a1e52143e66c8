#include "q2app/MainWindow/ProgramStartup.h"

#include <QLocale>
#include <QStringList>

#include "CommonSource/Utility/AppParam.h"
#include "q2app/Utility/AppParam.h"
#include "q2app/XML/ApplicationProfile.h"

namespace kalvero::q2 {

ProgramStartup::ProgramStartup() {
    for (const QString& language : QLocale::system().uiLanguages()) {
        preferredLanguages.push_back(language.toStdString());
    }
}

std::optional<AppLanguage> ProgramStartup::languageOf(const std::vector<std::string>& preferred) {
    if (preferred.empty()) {
        return std::nullopt;
    }
    return preferred.front().rfind("ja", 0) == 0 ? AppLanguage::Japanese : AppLanguage::English;
}

void ProgramStartup::run() {
    if (const auto language = languageOf(preferredLanguages)) {
        AppParam::appLanguage = *language;
    }
    ApplicationProfile::load();
    shareSettings();
}

void ProgramStartup::shareSettings() {
    kalvero::AppParam::applicationType = ApplicationType::Q2;
    kalvero::AppParam::appLanguage = AppParam::appLanguage;
    kalvero::AppParam::appTheme = AppParam::appTheme;
}

}  // namespace kalvero::q2
