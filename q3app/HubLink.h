#pragma once

#include <QObject>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/NotificationCenter.h"
#include "platform/ipc/DistributedNotificationCenter.h"

namespace kalvero {
class KeyboardEntryQ3;
class MainMenuViewController;
}  // namespace kalvero

namespace kalvero::q3 {

class DeviceConnection;
class DevicePollingLoop;
class MainViewController;

// The window's link to the hub: registers its handlers for the hub's
// notifications, runs them one at a time and only while no transaction waits
// on the main thread, and answers the hub's questions about the connected
// keyboard. The controller owns it; the link works on the window, the
// connection, the polling loop and the side menu.
class HubLink {
  public:
    // Everything given outlives the link. Registers the handlers for the
    // hub's launch, settings and firmware notifications at once.
    HubLink(MainViewController& main, DeviceConnection& connection, DevicePollingLoop& polling,
            MainMenuViewController& mainMenu);
    ~HubLink();

    // Registers the handler for the hub's device-information request, which
    // the window answers once it is loaded.
    void observeDeviceInfoRequests();
    // Runs `handler` after any handler that is running now.
    void runHubHandler(std::function<void()> handler);

  private:
    // Registers `handler` for the hub's notification `name`.
    void observeHub(const char* name, void (HubLink::*handler)(const platform::UserInfo&));

    void launchNotification(const platform::UserInfo& info);
    void getDeviceInfoNotification(const platform::UserInfo& info);
    void changeSettingNotification(const platform::UserInfo& info);
    void firmUpCompletedNotification(const platform::UserInfo& info);
    bool isOtherWindowUp() const;
    // Reads the keyboard's name, number, model and firmware again; the firmware.
    std::string rereadDeviceInfo(KeyboardEntryQ3& keyboard);

    MainViewController& main_;
    DeviceConnection& connection_;
    DevicePollingLoop& polling_;
    MainMenuViewController& mainMenu_;
    // What the handlers held back for a busy keyboard belong to.
    QObject context_;
    std::vector<platform::DistributedNotificationCenter::ObserverId> hubObservers_;
    std::deque<std::function<void()>> pendingHubHandlers_;
    bool hubHandlerRunning_ = false;
};

}  // namespace kalvero::q3
