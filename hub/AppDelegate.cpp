/*
 * Two small services for the program's start and end: a system language list becomes a program
 * language, and on quit the folder of lock files is removed.
 */
#include "hub/AppDelegate.h"

#include "CommonSource/Device/AppUtilFiles.h"
#include "CommonSource/Device/DeviceLockFile.h"
#include "CommonSource/Utility/AppUtil.h"

namespace kalvero::hub {

AppLanguage AppDelegate::languageFromSystem(const std::vector<std::string>& preferred,
                                            AppLanguage current) {
    return AppUtil::languageOf(preferred).value_or(current);
}

void AppDelegate::applicationWillTerminate() {
    if (!AppUtil::checkQ3AlreadyRunning()) {
        DeviceLockFile::deletefolder();
    }
}

}  // namespace kalvero::hub
