#pragma once

#include <map>
#include <string>

#include "q2app/Utility/Q2Enums.h"
#include "q2app/XML/UserProfileFile.h"

namespace kalvero::q2 {

class KeyboardEntry;

// Keyboard user profiles (.prf) between an older keyboard and a file.
// `keyboardType` is the keyboard's profile extension; it names the member, so
// one archive keeps the profiles of several models.
class UserProfile {
  public:
    UserProfile() = delete;

    static AppError Write(const std::string& filePath, const std::string& keyboardType,
                          const KeyboardEntry& keyboard, const std::string& fileComment);
    // FileRead also when the archive holds no member for this model or the
    // member does not parse.
    static AppError Read(const std::string& filePath, const std::string& keyboardType,
                         UserProfileFile& profile);
    static bool contains(const std::string& filePath, const std::string& keyboardType);
    // Sends the per-key levels, then the per-key locks, each when the file
    // carries the group and `enableFunction` asks for it (Apc, KeyLock).
    // BadParam for another keyboard model, nothing sent; otherwise the first
    // failing command's error, after which nothing more is sent.
    static AppError Apply(KeyboardEntry& keyboard, const UserProfileFile& profile,
                          const std::map<ProfileEntry, bool>& enableFunction);
};

}  // namespace kalvero::q2
