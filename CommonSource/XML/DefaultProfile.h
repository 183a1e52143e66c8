#pragma once

#include <string>
#include <vector>

#include "CommonSource/Utility/AppError.h"

namespace kalvero {

// The defaults file Application.def among the resources: the user-interface
// languages and the standard colour palette.
class DefaultProfile {
  public:
    std::vector<std::string> localizeList;
    // Hex text whose last six digits give red, green and blue.
    std::vector<std::string> standerdColor;

    // Reads Application.def into AppParam.localizeList and the first entries
    // of AppParam.standerdColor; on an error the store is not touched.
    static AppError load();
};

}  // namespace kalvero
