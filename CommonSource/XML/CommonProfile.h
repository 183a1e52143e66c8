#pragma once

#include <string>
#include <vector>

#include "CommonSource/Utility/AppEnums.h"

namespace kalvero {

// The settings the three programs share (language, theme, user name) as read
// from Common.ini.
class CommonProfile {
  public:
    // Not filled from Common.ini.
    std::vector<std::string> localizeList;
    std::vector<std::string> standerdColor;

    AppLanguage language = AppLanguage::Japanese;
    AppTheme theme = AppTheme::Dark;
    // Still percent-encoded; the loaders decode it.
    std::string userName;
};

}  // namespace kalvero
