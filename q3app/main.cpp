// KALVERO Q3 Software: the program entry.

#include <QApplication>
#include <QSessionManager>

#include "CommonSource/Controls/MessageBoxPresenter.h"
#include "CommonSource/Controls/ProgramLook.h"
#include "CommonSource/Device/LaunchDeviceArgument.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/Logger.h"
#include "platform/core/QuitSignals.h"
#include "platform/ipc/BundleIdentifier.h"
#include "platform/ipc/ProgramInstance.h"
#include "platform/ui/QuitOnSignal.h"
#include "q3app/AppDelegate.h"
#include "q3app/MainViewController.h"
#include "q3app/ProgramStartup.h"

int main(int argc, char** argv) {
    using namespace kalvero;
    // Before anything else: from here on a quit signal ends the program with
    // 0, however early it comes.
    platform::QuitSignals::catchFromStart();
    QApplication application(argc, argv);
    // A second copy ends at once, before it reads or writes anything of the
    // running one's (settings, device-information and lock folders).
    platform::ProgramInstance instance(platform::BundleIdentifier::kQ3);
    if (instance.claim() == platform::ProgramInstance::Claim::AlreadyRunning) {
        return 0;
    }
    application.setQuitOnLastWindowClosed(false);
    MessageBoxPresenter::install();
    ProgramLook::install();
    // Before anything loads, connects or shows: a signal that came while the
    // program started ends it here, with no window and nothing written; one
    // that comes later quits from the main loop.
    q3::AppDelegate delegate;
    const platform::QuitOnSignal quitOnSignal([&delegate] { delegate.terminate(); });
    if (platform::QuitSignals::hasArrived()) {
        return 0;
    }

    q3::ProgramStartup startup;
    if (!startup.run()) {
        KALVERO_LOG_INFO("Application.def could not be loaded; KALVERO Q3 Software ends.");
        return 0;
    }
    // The keyboard the hub started the program for comes before the one the
    // settings remember; the window connects it as it loads.
    if (const auto device = LaunchDeviceArgument::parse(
            std::vector<std::string>(argv + 1, argv + argc), {DeviceType::Keyboard})) {
        AppParam::selectDeviceLocation = device->location;
        AppParam::selectDeviceType = device->type;
    }

    q3::MainViewController controller(delegate);
    delegate.mainController = &controller;
    QObject::connect(&application, &QGuiApplication::commitDataRequest,
                     [&delegate](QSessionManager& manager) {
                         // Returns only when the quit was refused.
                         delegate.terminate();
                         manager.cancel();
                     });
    controller.viewDidLoad();
    controller.viewWillAppear();
    return QApplication::exec();
}
