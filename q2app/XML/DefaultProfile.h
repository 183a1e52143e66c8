#pragma once

#include "q2app/Utility/Q2Enums.h"

namespace kalvero::q2 {

// The defaults shipped with the program: the resources' "Profile/Application.def".
class DefaultProfile {
  public:
    DefaultProfile() = delete;

    // The localisation list and the first ten standard colours (RRGGBB) into
    // AppParam; on failure nothing changes and the reader's error is returned.
    static AppError load();
};

}  // namespace kalvero::q2
