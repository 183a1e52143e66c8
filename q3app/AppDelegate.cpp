/*
 * Decides whether the program may quit and then ends it, with terminate running the check, the
 * clean-up and the exit in that order.
 */
#include "q3app/AppDelegate.h"

#include "CommonSource/Device/AppUtilFiles.h"
#include "CommonSource/Device/DeviceLockFile.h"
#include "platform/core/ProgramExit.h"
#include "q3app/MainViewController.h"

namespace kalvero::q3 {

bool AppDelegate::applicationShouldTerminate() {
    if (mainController == nullptr) {
        return true;
    }
    return mainController->isAppFourceTerminate || mainController->windowClosing(false);
}

void AppDelegate::applicationWillTerminate() {
    if (!AppUtil::checkRerirezAlreadyRunning()) {
        DeviceLockFile::deletefolder();
    }
}

void AppDelegate::terminate() {
    if (!applicationShouldTerminate()) {
        return;
    }
    applicationWillTerminate();
    // Set before the exit call, which does not normally return.
    ended_ = true;
    platform::ProgramExit::exit(0);
}

}  // namespace kalvero::q3
