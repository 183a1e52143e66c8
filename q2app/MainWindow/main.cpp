// KALVERO Q2 Software: the program entry.

#include <QApplication>
#include <QSessionManager>

#include "CommonSource/Controls/ProgramLook.h"
#include "CommonSource/Device/LaunchDeviceArgument.h"
#include "CommonSource/Utility/Logger.h"
#include "platform/core/QuitSignals.h"
#include "platform/ipc/BundleIdentifier.h"
#include "platform/ipc/ProgramInstance.h"
#include "platform/ui/QuitOnSignal.h"
#include "q2app/Controls/MessageBoxPresenter.h"
#include "q2app/MainWindow/AppDelegate.h"
#include "q2app/MainWindow/MainViewController.h"
#include "q2app/MainWindow/ProgramStartup.h"

int main(int argc, char** argv) {
    using namespace kalvero;
    // Before anything else: from here on a quit signal ends the program with
    // 0, however early it comes.
    platform::QuitSignals::catchFromStart();
    QApplication application(argc, argv);
    // A second copy ends at once, before it touches the devices or writes its
    // settings over the running copy's.
    platform::ProgramInstance instance(platform::BundleIdentifier::kQ2);
    if (instance.claim() == platform::ProgramInstance::Claim::AlreadyRunning) {
        return 0;
    }
    application.setQuitOnLastWindowClosed(false);
    q2::MessageBoxPresenter::install();
    ProgramLook::install();
    // Before anything loads, connects or shows (connecting may already put a
    // box up): a signal that came while the program started ends it here,
    // with no window and nothing written; one that comes later quits from
    // the main loop.
    q2::AppDelegate delegate;
    const platform::QuitOnSignal quitOnSignal([&delegate] { delegate.terminate(); });
    if (platform::QuitSignals::hasArrived()) {
        return 0;
    }

    q2::ProgramStartup startup;
    startup.run();

    q2::MainViewController controller(delegate);
    delegate.mainController = &controller;
    if (!controller.viewDidLoad()) {
        KALVERO_LOG_INFO("Application.def could not be loaded; KALVERO Q2 Software ends.");
        return 0;
    }
    q2::ProgramStartup::shareSettings();
    // The device the hub started the program for comes before the one the
    // settings remember; the window connects it when it appears.
    if (const auto device =
            LaunchDeviceArgument::parse(std::vector<std::string>(argv + 1, argv + argc),
                                        {DeviceType::Keyboard, DeviceType::Mouse})) {
        q2::AppParam::selectDeviceLocation = static_cast<std::int32_t>(device->location);
        q2::AppParam::selectDeviceType = device->type;
    }
    QObject::connect(&application, &QGuiApplication::commitDataRequest,
                     [&delegate](QSessionManager& manager) {
                         // Returns only when the quit was refused.
                         delegate.terminate();
                         manager.cancel();
                     });
    QObject::connect(&application, &QGuiApplication::applicationStateChanged,
                     [&delegate](Qt::ApplicationState state) {
                         if (state != Qt::ApplicationActive) {
                             delegate.applicationWillResignActive();
                         }
                     });
    controller.viewWillAppear();
    return QApplication::exec();
}
