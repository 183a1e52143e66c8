#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CommonSource/Utility/AppEnums.h"
#include "CommonSource/Utility/AppError.h"
#include "CommonSource/XML/SettingsProfileFields.h"
#include "platform/core/Geometry.h"

namespace kalvero {

// The settings record of KALVERO Voziduv, kept in KALVERO_RERIREZ.ini, and
// the hub's way between its settings files (KALVERO_RERIREZ.ini and
// Common.ini, which only the hub writes) and AppParam. Each operation works on
// the store; the record it is called on is not changed.
class RerirezProfile : public SettingsProfileFields {
  public:
    // Common.ini into AppParam's language, theme and user name.
    AppError Load_CommonProfile();
    // Load_CommonProfile(), then KALVERO_RERIREZ.ini into AppParam, then the
    // defaults of the firmware folder and the user name; the result of
    // reading KALVERO_RERIREZ.ini.
    AppError load();
    // Common.ini from the given theme and language and AppParam's user name.
    AppError SaveCommonProfile(AppTheme _Theme, AppLanguage _Language);
    // Common.ini from AppParam's theme, language and user name.
    AppError Save_CommonProfile();
    // Save_CommonProfile(), then KALVERO_RERIREZ.ini from AppParam; the
    // result of the second write.
    AppError save();

    // The localised default user name's source (see SettingsStore).
    static void setLocalizedText(std::function<std::string(const std::string& key)> localizedText);

    bool autoStart = false;
    // Not read from the file.
    std::string userName = "Username";
    std::string appUserImagePath;
    platform::Rect appUserImageRect;
    double appUserImageBlur = 0.0;
};

}  // namespace kalvero
