#pragma once

#include <string>

#include "CommonSource/Utility/AppError.h"

namespace kalvero::q2 {
class UserMProfileFile;
class UserProfileFile;
}  // namespace kalvero::q2

// The older program's records in profile archives, beside the shared ones.
// A user profile is data: a member the index does not list, or one that does
// not parse, is FileRead, so that no profile is applied from a partial read.
namespace kalvero::AppUtil {

AppError loadProfile(const std::string& path, q2::UserMProfileFile& profile,
                     const std::string& readFile);
// A new archive holding this one member.
AppError saveProfile(const std::string& path, const q2::UserMProfileFile& profile,
                     const std::string& appendName);
// Adds or replaces this member; the other members keep their bytes and signs.
AppError appendProfile(const std::string& path, const q2::UserMProfileFile& profile,
                       const std::string& appendName);

AppError loadProfile(const std::string& path, q2::UserProfileFile& profile,
                     const std::string& readFile);
AppError saveProfile(const std::string& path, const q2::UserProfileFile& profile,
                     const std::string& appendName);
AppError appendProfile(const std::string& path, const q2::UserProfileFile& profile,
                       const std::string& appendName);

}  // namespace kalvero::AppUtil
