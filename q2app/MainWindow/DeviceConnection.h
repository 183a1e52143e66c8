#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/NotificationCenter.h"
#include "q2app/Device/DeviceEnumerator.h"
#include "q2app/MainWindow/ConnectionHost.h"
#include "q2app/MainWindow/DeviceThumbnail.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero {
class IDeviceEntry;
class KeyboardProfile;
class MouseProfile;
class ThemedDialog;
}  // namespace kalvero

namespace kalvero::q2 {

class KeyboardPicker;
class TabRouting;
struct MainWindowViews;

// The connection: the older keyboards and the mice on the bus, the list the
// picker offers (definitions with a picture only), plug events, the failure
// path of a command, the hub's launch request, connecting one device and the
// no-device state, and the old-firmware notice. The window's controller owns
// it and stays the entry point of each operation for callers outside the
// window; the connection sets the tabs and the picker itself and asks the
// rest of the window through its host, the controller. Main thread only.
class DeviceConnection {
  public:
    using EntryList = DeviceEnumerator::EntryList;

    // The host, the tabs, the picker and the views outlive the connection.
    DeviceConnection(ConnectionHost& host, TabRouting& tabs, KeyboardPicker& picker,
                     const MainWindowViews& views);
    ~DeviceConnection();

    static int indexOfLocation(const EntryList& list, std::int32_t location);

    // Device list.
    void initKeyboardEnum();
    void updateDevicePathList();
    void keyboardListChanged(bool autoDetect);
    // The picker's items for the devices offered; the no-device state when
    // none is left.
    void updateKeyboardListView(bool openView);
    // Runs `work` now, or once the command the main thread waits in has ended.
    void whenDeviceIdle(std::function<void()> work);
    void PlugInKeyboard();
    void PlugOffKeyboard();
    void setRerirezedDeviceError(std::int32_t location);
    void launchNotification(const platform::UserInfo& info);
    bool isExistSameDeviceType() const;

    // Connection.
    void rerirezDevice(int index);
    void rerirezKeyboardDevice(const DeviceEnumerator::DeviceEnumEntry& entry,
                               const KeyboardProfile& keyProfile);
    void rerirezMouseDevice(const DeviceEnumerator::DeviceEnumEntry& entry,
                            const MouseProfile& mouseProfile);
    void disconnectDevice(bool reflectUi);
    void checkFirmwareUpdata();
    void showFirmwareCheckDialog();

    const EntryList& deviceList() const { return deviceList_; }
    const EntryList& planeDeviceList() const { return planeDeviceList_; }
    const std::shared_ptr<DeviceEnumerator>& keyEnum() const { return keyEnum_; }
    std::int32_t conectDeviceLocation() const { return conectDeviceLocation_; }
    bool doneShowFirmwareUpdateMassage() const { return doneShowFirmwareUpdateMassage_; }
    const std::shared_ptr<ThemedDialog>& dialogFwCheck() const { return dialogFwCheck_; }

  private:
    // Drops the entries whose definition gives no picture; true when a
    // nested list pass ran (the caller's scan is then over).
    bool dropUnshownEntries();
    bool isOtherWindowUp() const;
    // Loads `device`'s profile and opens it at `location`; false when it cannot
    // be used (one that would not open is logged with `openError` and marked).
    bool openForConnect(IDeviceEntry& device, const std::string& profilePath, std::int64_t location,
                        const char* openError);
    // Makes `device` the connected one and clears what the last device's tabs chose.
    void takeConnectedDevice(std::shared_ptr<IDeviceEntry> device, std::int64_t location);
    // Reads the connected device's settings once its tabs are up; false when
    // that failed and the device was marked.
    bool loadConnectedParams(IDeviceEntry& device);
    void showDeviceLabels(const IDeviceEntry& device);
    void showNoDevice();

    ConnectionHost& host_;
    TabRouting& tabs_;
    KeyboardPicker& picker_;
    const MainWindowViews& views_;
    // What the connection's deferred calls belong to: none runs after it is gone.
    QObject context_;
    EntryList deviceList_;
    EntryList planeDeviceList_;
    std::shared_ptr<DeviceEnumerator> keyEnum_;
    DeviceThumbnail thumbnails_;
    std::int32_t conectDeviceLocation_ = -1;
    bool doneShowFirmwareUpdateMassage_ = false;
    std::shared_ptr<ThemedDialog> dialogFwCheck_;
    // Depth of list passes under way; a nested pass ends the outer scan.
    int listPassDepth_ = 0;
    int listPassGeneration_ = 0;
    // The device whose failure the failure path is handling, and a device
    // that failed again at once after that path connected it (not connected
    // again until a plug event or the user's choice).
    std::optional<std::int32_t> failurePathLocation_;
    std::optional<std::int32_t> blockedLocation_;
};

}  // namespace kalvero::q2
