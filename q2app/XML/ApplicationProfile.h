#pragma once

#include "CommonSource/XML/ApplicationProfile.h"
#include "q2app/Utility/Q2Enums.h"

namespace kalvero::q2 {

// The older program's settings (Application.ini in its own support folder,
// member "profile.xml") and the settings it shares with the other programs
// (Common.ini), moved into and out of AppParam.
class ApplicationProfile : public kalvero::ApplicationProfile {
  public:
    // Common.ini, then Application.ini, into AppParam; then the default
    // folders under Documents. Without a readable Application.ini the tab
    // becomes ApcSetting, the rest stays, and the reader's error is returned.
    static AppError load();
    // AppParam into Application.ini (folders with their trailing "/").
    // FileWrite, with a log line, when the settings folder cannot be made.
    static AppError save();
    // Common.ini's language, theme and (decoded) user name into AppParam.
    static AppError Load_CommonProfile();
};

}  // namespace kalvero::q2
