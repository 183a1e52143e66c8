#include "hub/AppDelegate.h"

#include "CommonSource/Device/AppUtilFiles.h"
#include "CommonSource/Device/DeviceLockFile.h"

namespace kalvero::hub {

AppLanguage AppDelegate::languageFromSystem(const QStringList& preferred, AppLanguage current) {
    if (preferred.isEmpty()) {
        return current;
    }
    return preferred.front().startsWith("ja") ? AppLanguage::Japanese : AppLanguage::English;
}

void AppDelegate::applicationWillTerminate() {
    if (!AppUtil::checkQ3AlreadyRunning()) {
        DeviceLockFile::deletefolder();
    }
}

}  // namespace kalvero::hub
