#pragma once

#include <string>

#include "CommonSource/Utility/AppError.h"

namespace kalvero {
class UserProfileFile;
}  // namespace kalvero

// Keyboard user profiles in profile archives (".prf"): one member per keyboard
// type. A member the index does not list, or one that does not parse, is an
// error (FileRead): a profile is never applied from a partial read.
namespace kalvero::AppUtil {

AppError loadProfile(const std::string& path, UserProfileFile& profile,
                     const std::string& readFile);
// A new archive holding this one member.
AppError saveProfile(const std::string& path, const UserProfileFile& profile,
                     const std::string& appendName);
// Adds or replaces this member; the other members keep their bytes and signs.
AppError appendProfile(const std::string& path, const UserProfileFile& profile,
                       const std::string& appendName);

}  // namespace kalvero::AppUtil
