/*
 * Stores the definition values shared by keyboards and mice, and tells the caller through the
 * result whether to look the element up among its own.
 */
#include "CommonSource/XML/DeviceProfileXML.h"

#include <map>

namespace kalvero {

bool DeviceProfileXML::definitionText(DeviceProfile& profile, const std::string& key,
                                      const std::string& text) {
    static const std::map<std::string, std::string DeviceProfile::*> fields = {
        {"Type", &DeviceProfile::type},
        {"ProfileExt", &DeviceProfile::profileExt},
        {"ProfileVersion", &DeviceProfile::profileVersion},
        {"VendorID", &DeviceProfile::vendorID},
        {"ProductID", &DeviceProfile::productID},
        {"InterfaceID", &DeviceProfile::interfaceID},
        {"ModelNumber", &DeviceProfile::modelNumber},
    };
    if (key == "Name") {
        // Appending relies on a profile whose name starts empty; the other fields keep the last
        // text given.
        profile.name += text;  // the texts of several top-level names are joined
    } else if (key == "MultiDeviceModel") {
        // Only exactly "true" sets the flag; "True" or "1" clears it.
        profile.multiDeviceModel = text == "true";
    } else if (const auto field = fields.find(key); field != fields.end()) {
        profile.*(field->second) = text;
    } else {
        return false;
    }
    return true;
}

}  // namespace kalvero
