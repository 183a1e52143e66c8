#pragma once

#include <string>

#include "CommonSource/Utility/AppError.h"

namespace kalvero {
class KeyboardProfile;
class MouseProfile;
}  // namespace kalvero

// Reading device definitions from their archives. A definition is given data,
// not a settings file: a member the index does not list, or a document that
// does not parse, is an error (FileRead).
namespace kalvero::AppUtil {

// The member is found by comparing names in upper case.
AppError loadProfile(const std::string& path, KeyboardProfile& profile,
                     const std::string& readFile);
// The member ("Profile.xml") is found by its exact name.
AppError loadProfile(const std::string& path, MouseProfile& profile, const std::string& readFile);

}  // namespace kalvero::AppUtil
