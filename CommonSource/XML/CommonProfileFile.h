#pragma once

#include <string>

#include "CommonSource/Utility/AppEnums.h"

namespace kalvero {

// The record Common.ini is written from (by the hub only).
class CommonProfileFile {
  public:
    std::string description;
    AppLanguage language = AppLanguage::Japanese;
    AppTheme theme = AppTheme::Dark;
    // Held percent-encoded (ProfileText::percentEncodeQuery), as it is stored.
    std::string userName;
};

}  // namespace kalvero
