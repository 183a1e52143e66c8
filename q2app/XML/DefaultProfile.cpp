/*
 * Loads the shipped defaults from the resources folder into a temporary object and copies them to
 * AppParam only after the read has succeeded.
 */
#include "q2app/XML/DefaultProfile.h"

#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/XML/AppUtilProfile.h"
#include "CommonSource/XML/DefaultProfile.h"
#include "platform/core/Folders.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {

AppError DefaultProfile::load() {
    const std::optional<std::string> resources = platform::Folders::resources();
    if (!resources) {
        return AppError::FileRead;
    }
    kalvero::DefaultProfile defaults;
    const kalvero::AppError result = kalvero::AppUtil::loadProfile(
        *resources + "/Profile/Application.def", defaults, "profile.xml");
    if (result != kalvero::AppError::NoError) {
        return fromShared(result);
    }
    AppParam::localizeList = defaults.localizeList;
    // The shorter of the two lists sets the end, so surplus colours in the file are ignored and
    // missing ones leave AppParam's entries as they were.
    for (std::size_t i = 0; i < defaults.standerdColor.size() && i < AppParam::standerdColor.size();
         ++i) {
        AppParam::standerdColor[i] = kalvero::AppUtil::strToColor(defaults.standerdColor[i]);
    }
    return AppError::NoError;
}

}  // namespace kalvero::q2
