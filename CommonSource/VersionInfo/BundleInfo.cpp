/*
 * Supplies the About texts, of which only the name depends on the running program.
 */
#include "CommonSource/VersionInfo/BundleInfo.h"

#include "CommonSource/Utility/AppParam.h"

namespace kalvero {

std::string BundleInfo::bundleName() {
    switch (AppParam::applicationType) {
        case ApplicationType::Q2:
            return "KALVERO Q2 Software";
        case ApplicationType::RERIREZ:
            return "KALVERO Voziduv";
        // Any type without its own case gets the Q3 name.
        default:
            return "KALVERO Q3 Software";
    }
}

std::string BundleInfo::shortVersionString() {
    return KALVERO_SHORT_VERSION;
}

std::string BundleInfo::humanReadableCopyright() {
    return "Copyright \xC2\xA9 2026 Danovik. All rights reserved.";
}

}  // namespace kalvero
