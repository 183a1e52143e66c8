#include "CommonSource/XML/AppUtilDefinitions.h"

#include "CommonSource/XML/AppUtilProfile.h"
#include "CommonSource/XML/KeyboardProfileXML.h"

namespace kalvero::AppUtil {

AppError loadProfile(const std::string& path, KeyboardProfile& profile,
                     const std::string& readFile) {
    return loadRecord<KeyboardProfileXML, &KeyboardProfileXML::keyboardProfile>(
        path, profile, readFile, ReadRules{MemberLookup::IgnoreCase, false});
}

}  // namespace kalvero::AppUtil
