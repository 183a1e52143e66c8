/*
 * Receives the hub's notifications and turns them into work on the window, the connection and the
 * side menu. Each one passes two gates, first whenDeviceIdle and then the queue in runHubHandler,
 * before its handler runs. Launch and device-information requests are answered by posting
 * kResponseDeviceInfo, while the settings and firmware handlers post nothing themselves. Handlers
 * that change or re-read the keyboard stop the polling loop first and start it again afterwards.
 */
#include "q3app/HubLink.h"

#include <QLabel>
#include <algorithm>

#include "CommonSource/Controls/MainMenuViewController.h"
#include "CommonSource/Device/InterAppNotification.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/core/Clock.h"
#include "platform/core/Pump.h"
#include "platform/ui/FrontWindow.h"
#include "platform/ui/OtherWindows.h"
#include "q3app/DeviceConnection.h"
#include "q3app/DevicePollingLoop.h"
#include "q3app/MainViewController.h"
#include "q3app/MainWindow.h"
#include "q3app/WhenDeviceIdle.h"

namespace kalvero::q3 {

namespace {

// The re-read of the device information waits this long for the polling
// pass to end, looking again every step.
constexpr double kPollingStopLimit = 10.0;
constexpr double kPollingStopStep = 0.01;

}  // namespace

HubLink::HubLink(MainViewController& main, DeviceConnection& connection, DevicePollingLoop& polling,
                 MainMenuViewController& mainMenu)
    : main_(main), connection_(connection), polling_(polling), mainMenu_(mainMenu) {
    observeHub(InterAppNotification::kAppLaunch, &HubLink::launchNotification);
    observeHub(InterAppNotification::kChangeSettingQ3, &HubLink::changeSettingNotification);
    observeHub(InterAppNotification::kFirmupdateCompleted, &HubLink::firmUpCompletedNotification);
}

HubLink::~HubLink() {
    // The registered callbacks capture this, so they must be gone before the object is.
    for (const auto id : hubObservers_) {
        platform::DistributedNotificationCenter::defaultCenter().removeObserver(id);
    }
}

void HubLink::observeDeviceInfoRequests() {
    observeHub(InterAppNotification::kRequestDeviceInfo, &HubLink::getDeviceInfoNotification);
}

void HubLink::observeHub(const char* name, void (HubLink::*handler)(const platform::UserInfo&)) {
    const auto id = platform::DistributedNotificationCenter::defaultCenter().addObserver(
        name,
        [this, handler](const std::string&, const platform::UserInfo& info) {
            // The user info is copied into the closure because the handler may run long after the
            // notification's own reference has ended.
            whenDeviceIdle(context_, [this, handler, info] {
                runHubHandler([this, handler, info] { (this->*handler)(info); });
            });
        },
        InterAppNotification::limits(name));
    // A refused registration leaves no id behind, so the destructor removes just real observers.
    if (id != platform::DistributedNotificationCenter::kNoObserver) {
        hubObservers_.push_back(id);
    }
}

void HubLink::runHubHandler(std::function<void()> handler) {
    // A notification arriving while a handler waits (its device work pumps
    // the main loop) runs after that handler, never inside it.
    pendingHubHandlers_.push_back(std::move(handler));
    // If handler A pumps the main loop and B arrives, this nested call only queues B and returns;
    // the loop of the outer call runs B once A is done.
    if (hubHandlerRunning_) {
        return;
    }
    hubHandlerRunning_ = true;
    while (!pendingHubHandlers_.empty()) {
        // Taken out of the queue before it runs, so a handler that queues more finds itself
        // already removed and cannot be run twice.
        const std::function<void()> next = std::move(pendingHubHandlers_.front());
        pendingHubHandlers_.pop_front();
        next();
    }
    hubHandlerRunning_ = false;
}

bool HubLink::isOtherWindowUp() const {
    return platform::OtherWindows::areUp(&main_.window());
}

void HubLink::launchNotification(const platform::UserInfo& info) {
    const auto location = InterAppNotification::decimal(info, "DeviceLocation");
    const auto& list = connection_.deviceList();
    if (location && std::any_of(list.begin(), list.end(), [&](const auto& entry) {
            return entry->deviceLocation == *location;
        })) {
        // The hub starts the program for one of its keyboards: the user turns
        // to it, so it comes forward before it asks anything.
        platform::FrontWindow::bringForward(main_.window());
    }
    // While another window is up, the keyboard is not switched and no reply is posted.
    if (isOtherWindowUp()) {
        return;
    }
    // A launch for the keyboard already selected skips the reconnect and goes straight to the
    // reply.
    if (location && *location != AppParam::selectDeviceLocation) {
        polling_.stopDevicePolling();
        // The list is refreshed before the search because rerirezDevice takes a position in it,
        // and a position found earlier might no longer fit.
        connection_.updateDevicePathList();
        for (std::size_t i = 0; i < connection_.deviceList().size(); ++i) {
            if (connection_.deviceList()[i]->deviceLocation == *location) {
                connection_.rerirezDevice(static_cast<int>(i), true);
            }
        }
        polling_.startDevicePolling();
    }
    platform::DistributedNotificationCenter::defaultCenter().post(
        InterAppNotification::kResponseDeviceInfo);
}

void HubLink::getDeviceInfoNotification(const platform::UserInfo&) {
    // Location 0 means no keyboard is connected, and the request then gets no reply.
    if (AppParam::selectDeviceLocation == 0) {
        return;
    }
    // The header's label serves as a fallback, which can spare the slow re-read below.
    if (main_.nowDeviceName.empty()) {
        main_.nowDeviceName = main_.labelDeviceName()->text().toStdString();
    }
    const auto keyboard = DeviceConnection::connectedKeyboard();
    if (!keyboard || keyboard->profilePath.empty()) {
        return;
    }
    std::string firmVersion;
    // The re-read can pump the main loop for up to 10 seconds, so it is done only when the name or
    // the hardware number is still missing.
    if (main_.nowDeviceName.empty() || main_.nowHardNumber.empty()) {
        firmVersion = rereadDeviceInfo(*keyboard);
    }
    const auto text = [](std::uint32_t value) { return std::to_string(value); };
    platform::DistributedNotificationCenter::defaultCenter().post(
        InterAppNotification::kResponseDeviceInfo,
        {{"DeviceLocation", std::to_string(AppParam::selectDeviceLocation)},
         {"productID", text(keyboard->productID())},
         {"vendorID", text(keyboard->vendorID())},
         {"hardNumber", main_.nowHardNumber},
         {"firmVersion", firmVersion},
         {"DeviceName", main_.nowDeviceName},
         {"ModelNumber", keyboard->modelNumber().value_or("")},
         {"findDeviceOnly", keyboard->firmwareSupport_findDeviceOnly ? "true" : "false"}});
}

std::string HubLink::rereadDeviceInfo(KeyboardEntryQ3& keyboard) {
    const double end = platform::Clock::now() + kPollingStopLimit;
    while (keyboard.isRunRerirezing()) {
        // On a timeout nothing has been changed and polling was not stopped, so returning early
        // needs no restart.
        if (platform::Clock::now() >= end) {
            return {};
        }
        // Pumping keeps the window alive while the pass ends, and lets further notifications in,
        // which is what the queue in runHubHandler is for.
        platform::pump(kPollingStopStep);
    }
    // The re-reads run with polling stopped, so none of them is skipped.
    polling_.stopDevicePolling();
    keyboard.hidWait();
    std::string name;
    // A failed or empty read keeps the name known so far; the hardware number below is overwritten
    // with whatever its read leaves.
    if (keyboard.Q3_GetInfo(Q3_FirmwareInfo::DeviceName, name, true) == AppError::NoError &&
        !name.empty()) {
        main_.nowDeviceName = name;
    }
    std::string hardNumber;
    keyboard.Q3_GetInfo(Q3_FirmwareInfo::HardNumber, hardNumber, false);
    main_.nowHardNumber = hardNumber;
    // Model number and firmware through a separate open of the keyboard, so
    // the connected session stays open.
    IDeviceEntry::Text model = std::string();
    IDeviceEntry::Text firmware = std::string();
    IDeviceEntry::Text compare = std::string();
    KeyboardEntryQ3 probe;
    const bool read = probe.kkGetKeyBoardInfo(AppParam::selectDeviceLocation, model, firmware,
                                              compare) == AppError::NoError;
    // After a failed read all three become empty strings, so values from an earlier read do not
    // linger.
    keyboard.setModelNumber(read ? model : std::string());
    keyboard.setFirmwareVersion(read ? firmware : std::string());
    keyboard.setFirmwareVersionCompare(read ? compare : std::string());
    polling_.startDevicePolling();
    return read ? firmware.value_or("") : std::string();
}

void HubLink::changeSettingNotification(const platform::UserInfo& info) {
    // A missing UserName keeps the current name, while the picture is refreshed either way.
    if (const auto name = info.find("UserName"); name != info.end()) {
        AppParam::userName = name->second;
        mainMenu_.showUserName(name->second);
    }
    mainMenu_.showUserPicture();
}

void HubLink::firmUpCompletedNotification(const platform::UserInfo&) {
    // With keyboards still listed there is nothing to find again, so the notification has no
    // effect.
    if (connection_.deviceList().empty()) {
        connection_.keyboardListChanged(true);
    }
}

}  // namespace kalvero::q3
