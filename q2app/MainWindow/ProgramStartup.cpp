#include "q2app/MainWindow/ProgramStartup.h"

#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "platform/core/SystemLocale.h"
#include "q2app/Utility/AppParam.h"
#include "q2app/XML/ApplicationProfile.h"

namespace kalvero::q2 {

ProgramStartup::ProgramStartup()
    : preferredLanguages(platform::SystemLocale::preferredLanguages()) {}

void ProgramStartup::run() {
    if (const auto language = AppUtil::languageOf(preferredLanguages)) {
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
