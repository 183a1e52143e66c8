// KALVERO Voziduv: the hub that lists the connected devices and starts the
// program that configures each.
#include <QApplication>

#include "CommonSource/Controls/MessageBoxPresenter.h"
#include "CommonSource/Controls/ProgramLook.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/Logger.h"
#include "CommonSource/XML/DefaultProfile.h"
#include "CommonSource/XML/RerirezProfile.h"
#include "hub/AppDelegate.h"
#include "hub/MainViewController.h"
#include "platform/core/QuitSignals.h"
#include "platform/core/SystemLocale.h"
#include "platform/ipc/BundleIdentifier.h"
#include "platform/ipc/ProgramInstance.h"
#include "platform/ui/QuitOnSignal.h"

using namespace kalvero;

int main(int argc, char** argv) {
    // Before anything else: from here on a quit signal ends the hub with 0,
    // however early it comes.
    platform::QuitSignals::catchFromStart();
    QApplication application(argc, argv);
    AppParam::appLanguage = hub::AppDelegate::languageFromSystem(
        platform::SystemLocale::preferredLanguages(), AppParam::appLanguage);
    if (DefaultProfile::load() != AppError::NoError) {
        KALVERO_LOG_INFO("Error: Application.def cannot be read; KALVERO Voziduv ends");
        return 0;
    }
    RerirezProfile::setLocalizedText(
        [](const std::string& key) { return Theme::localized(key).toStdString(); });
    RerirezProfile().load();

    // A second hub ends before it shows or writes anything.
    platform::ProgramInstance instance(platform::BundleIdentifier::kVoziduv);
    if (instance.claim() == platform::ProgramInstance::Claim::AlreadyRunning) {
        return 0;
    }
    // A signal that came while the hub started ends it here, before it builds
    // its window or writes anything; one that comes later quits from the
    // main loop.
    if (platform::QuitSignals::hasArrived()) {
        return 0;
    }
    MessageBoxPresenter::install();
    ProgramLook::install();
    int status = 0;
    {
        hub::MainViewController controller;
        // A firmware transfer runs to its end; every other wait of the hub
        // ends early once a signal came. The quit is the close button's.
        const platform::QuitOnSignal quitOnSignal([&controller] { controller.pushCloseButton(); });
        controller.viewDidLoad();
        controller.viewWillAppear();
        status = QApplication::exec();
    }
    hub::AppDelegate::applicationWillTerminate();
    return status;
}
