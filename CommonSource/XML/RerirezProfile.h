#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CommonSource/Utility/AppEnums.h"
#include "CommonSource/XML/SettingsProfileFields.h"
#include "platform/core/Geometry.h"

namespace kalvero {

// The settings record of KALVERO Voziduv, kept in KALVERO_RERIREZ.ini.
class RerirezProfile : public SettingsProfileFields {
  public:
    bool autoStart = false;
    // Not read from the file.
    std::string userName = "Username";
    std::string appUserImagePath;
    platform::Rect appUserImageRect;
    double appUserImageBlur = 0.0;
};

}  // namespace kalvero
