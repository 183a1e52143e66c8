#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CommonSource/Utility/KeyboardEnums.h"
#include "CommonSource/Utility/MacroParam.h"
#include "CommonSource/Utility/Q3_ApcUserCustomParam.h"
#include "CommonSource/Utility/Q3_ShortcutKeyParam.h"

namespace kalvero {

// The settings of one newer keyboard as a user profile stores them: names,
// per key the APC levels and keymap codes, user APC levels, shortcut keys and
// macros.
class UserProfileFile {
  public:
    class KeytopEntry {
      public:
        KeytopEntryType type = KeytopEntryType::Button;
        std::string name;
        std::int64_t code = 0;
        std::vector<ApcLevel> apcLevel;
        std::vector<std::int64_t> keyMapping;
    };

    std::string description;
    bool keyboardSupport_ApcMode = false;
    bool keyboardSupport_ApcUserCustom = false;
    bool keyboardSupport_ShortcutKey = false;
    bool keyboardSupport_Macro = false;  // not stored in the file
    bool keyboardSupport_KillSwitchEdit = false;
    bool keyboardSupport_3rdGenAPC = false;
    bool keyboardSupport_3rdGenAPCdynamic = false;
    std::string type;
    std::string name;
    std::string comment;
    std::string keyboardType;
    std::string deviceName;
    std::vector<std::string> slot;
    std::vector<KeytopEntry> keytopList;
    std::vector<Q3_ApcUserCustomParam> apcUserCustomParamList;
    std::vector<Q3_ShortcutKeyParam> shortcutKeyList;
    bool macroEnable = false;
    std::vector<MacroParam> macroParam;
};

}  // namespace kalvero
