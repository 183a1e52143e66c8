#pragma once

#include <string>

#include "CommonSource/XML/DeviceProfile.h"

namespace kalvero {

// The values every definition document carries, whatever the device: the
// keyboard and the mouse readers both take them here.
class DeviceProfileXML {
  public:
    // Sets the field that the top-level element `key` names; false when the
    // element is none of the shared ones.
    static bool definitionText(DeviceProfile& profile, const std::string& key,
                               const std::string& text);
};

}  // namespace kalvero
