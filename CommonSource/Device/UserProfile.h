#pragma once

#include <map>
#include <string>

#include "CommonSource/Utility/AppEnums.h"
#include "CommonSource/Utility/AppError.h"
#include "CommonSource/XML/UserProfileFile.h"

namespace kalvero {

class KeyboardEntryQ3;

// Keyboard user profiles: capture the connected keyboard into a profile file,
// read one back, and put one onto a keyboard of the same type.
class UserProfile {
  public:
    UserProfile() = delete;

    // Captures the keyboard and stores it as the member for `keyboardType`;
    // the file's other members are kept.
    static AppError Write(const std::string& filePath, const std::string& keyboardType,
                          KeyboardEntryQ3& keyboard, const std::string& fileComment);
    static AppError Read(const std::string& filePath, const std::string& keyboardType,
                         UserProfileFile& profile);
    static bool contains(const std::string& filePath, const std::string& keyboardType);

    // Puts the profile onto the keyboard. A profile that does not fit the
    // keyboard, or holds more entries or larger values than the keyboard has
    // room for, is refused with BadParam before anything is changed or sent;
    // otherwise the first failure of the writes is returned.
    static AppError Apply(KeyboardEntryQ3& keyboard, const UserProfileFile& profile,
                          const std::map<ProfileEntry, bool>& enableFunction);

    // Whether Apply would accept the profile for this keyboard.
    static bool fits(const KeyboardEntryQ3& keyboard, const UserProfileFile& profile);

    static std::string memberName(const std::string& keyboardType);
};

}  // namespace kalvero
