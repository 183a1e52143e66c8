/*
 * Loads the program's defaults from the resource folder into AppParam, going through a local
 * profile so that a failed read changes nothing there.
 */
#include "CommonSource/XML/DefaultProfile.h"

#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/XML/AppUtilProfile.h"
#include "platform/core/Folders.h"

namespace kalvero {

AppError DefaultProfile::load() {
    const std::optional<std::string> resources = platform::Folders::resources();
    if (!resources) {
        return AppError::FileRead;
    }
    DefaultProfile profile;
    const AppError error =
        AppUtil::loadProfile(*resources + "/Application.def", profile, "profile.xml");
    if (error != AppError::NoError) {
        return error;
    }
    AppParam::localizeList = profile.localizeList;
    // Stops at the shorter list: with a longer palette, three colours in the file set slots 0 to 2
    // and leave the later slots as they were. Surplus colours are ignored.
    for (std::size_t i = 0; i < profile.standerdColor.size() && i < AppParam::standerdColor.size();
         ++i) {
        AppParam::standerdColor[i] = AppUtil::strToColor(profile.standerdColor[i]);
    }
    return AppError::NoError;
}

}  // namespace kalvero
