/*
 * Reads keyboard and mouse definitions through the shared record loader, each overload naming its
 * XML reader and the reader's field that holds the result.
 */
#include "CommonSource/XML/AppUtilDefinitions.h"

#include "CommonSource/XML/AppUtilProfile.h"
#include "CommonSource/XML/KeyboardProfileXML.h"
#include "CommonSource/XML/MouseProfileXML.h"

namespace kalvero::AppUtil {

AppError loadProfile(const std::string& path, KeyboardProfile& profile,
                     const std::string& readFile) {
    // Only the name lookup is relaxed here; the two false flags keep the reading strict.
    return loadRecord<KeyboardProfileXML, &KeyboardProfileXML::keyboardProfile>(
        path, profile, readFile, ReadRules{MemberLookup::IgnoreCase, false, false});
}

AppError loadProfile(const std::string& path, MouseProfile& profile, const std::string& readFile) {
    // No rules are passed, so the loader's default ones apply.
    return loadRecord<MouseProfileXML, &MouseProfileXML::mouseProfile>(path, profile, readFile);
}

}  // namespace kalvero::AppUtil
