#pragma once

#include <map>
#include <string>

#include "q2app/Utility/Q2Enums.h"
#include "q2app/XML/UserMProfileFile.h"

namespace kalvero::q2 {

class MouseEntry;

// Mouse user profiles (.mprf) between the connected mouse and a file.
// `mouseType` is the mouse's profile extension; it names the member, so one
// archive keeps the profiles of several mouse models.
class UserMProfile {
  public:
    UserMProfile() = delete;

    // Takes the mouse's settings and its macros (read from the mouse) into
    // the member of this model, keeping the archive's other members.
    static AppError Write(const std::string& filePath, const std::string& mouseType,
                          MouseEntry& mouse, const std::string& fileComment);
    // FileRead also when the archive holds no member for this model or the
    // member does not parse.
    static AppError Read(const std::string& filePath, const std::string& mouseType,
                         UserMProfileFile& profile);
    static bool contains(const std::string& filePath, const std::string& mouseType);

    // Sends the chosen parts (Button, LED, SensorDPI, SensorLoD, in this
    // order) and mirrors them in the mouse entry. A profile of the older kind
    // is completed first (in `profile`). A value that its command cannot carry
    // is BadParam before anything is sent. A failing button, LED, DPI or
    // lift-off command is reported once and ends the apply.
    static AppError Apply(MouseEntry& mouse, UserMProfileFile& profile,
                          const std::map<MProfileEntry, bool>& enableFunction);
    static AppError applyButtonFunc(MouseEntry& mouse, const UserMProfileFile& profile,
                                    MouseMapSurface surface);
    // applyButtonFunc telling whether a failure it returns has been reported
    // (a failing button command) or not (a failing surface command).
    static AppError applyButtonSurface(MouseEntry& mouse, const UserMProfileFile& profile,
                                       MouseMapSurface surface, bool& reportedFailure);

    // The profile as the mouse holds it now, macros included.
    static UserMProfileFile takeProfile(MouseEntry& mouse);
};

}  // namespace kalvero::q2
