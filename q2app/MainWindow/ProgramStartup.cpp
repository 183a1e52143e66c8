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
    if (const auto language = kalvero::AppUtil::languageOf(preferredLanguages)) {
        AppParam::appLanguage = *language;
    }
    ApplicationProfile::load();
    shareSettings();
}

void ProgramStartup::shareSettings() {
    kalvero::AppParam::applicationType = ApplicationType::Q2;
    kalvero::AppParam::appLanguage = AppParam::appLanguage;
    // The kit's controls draw the older window's one dark look whatever theme
    // the common settings hold; that theme stays in the older program's own
    // store, where the segmented switch reads it.
    kalvero::AppParam::appTheme = AppTheme::Dark;
}

}  // namespace kalvero::q2
