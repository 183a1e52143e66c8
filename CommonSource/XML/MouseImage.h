#pragma once

#include <map>
#include <string>
#include <vector>

#include "CommonSource/XML/MouseProfile.h"

namespace kalvero {

// The older program's cache of the connected mouse's tab pictures: a mouse
// definition fills `deviceimages` (picture member name → the member's checked
// encoded bytes, decoded where the tabs draw them) and `imagefiles` (which
// name serves which tab).
class MouseImage {
  public:
    std::vector<std::string> key;
    std::map<std::string, std::string> deviceimages;
    MouseProfile::TabBodyImagePaths imagefiles;
};

}  // namespace kalvero
