/*
 * Lets the main controller's windowClosing decide whether a quit request ends the process,
 * agreeing at once while no controller is set, and closes tab menus on resignation.
 */
#include "q2app/MainWindow/AppDelegate.h"

#include "platform/core/ProgramExit.h"
#include "q2app/MainWindow/MainViewController.h"

namespace kalvero::q2 {

bool AppDelegate::applicationShouldTerminate() {
    return mainController == nullptr || mainController->windowClosing();
}

void AppDelegate::terminate() {
    if (applicationShouldTerminate()) {
        platform::ProgramExit::exit(0);
    }
}

void AppDelegate::applicationWillResignActive() {
    if (mainController != nullptr) {
        mainController->closeTabMenus(true);
    }
}

}  // namespace kalvero::q2
