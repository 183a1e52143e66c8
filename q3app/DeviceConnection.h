#pragma once

#include <QObject>
#include <cstdint>
#include <memory>
#include <string>

#include "CommonSource/Device/DeviceEnumerator.h"
#include "CommonSource/Utility/AppError.h"
#include "q3app/ConnectionHost.h"

namespace kalvero {
class KeyboardEntryQ3;
class KeyboardProfile;
class ThemedDialog;
}  // namespace kalvero

namespace kalvero::q3 {

// The connection to the keyboard: lists the newer keyboards on the bus,
// connects one, answers plug events and the lost keyboard, stores the
// keyboard's settings when asked and shows the firmware notice. The window's
// controller owns it and stays the entry point of each operation; the
// connection shows its outcome through its host, the controller.
class DeviceConnection {
  public:
    using EntryList = DeviceEnumerator::EntryList;

    // The host outlives the connection.
    explicit DeviceConnection(ConnectionHost& host);
    ~DeviceConnection();

    // The connected keyboard, none while no newer keyboard is connected.
    static std::shared_ptr<KeyboardEntryQ3> connectedKeyboard();

    // Device list and plug events.
    void initKeyboardEnum();
    void updateDevicePathList();
    bool isInValidateFirmVersion(const DeviceEnumerator::DeviceEnumEntry& entry) const;
    void keyboardListChanged(bool autoDetect);
    void PlugInKeyboard();
    void PlugOffKeyboard();
    void setRerirezedDeviceError(std::int64_t location);
    void plugInOffKeyboard();
    void appFourceTerminate();
    // Stops the enumerator and takes back its plug callbacks.
    void endEnumeration();

    // Connection.
    void rerirezDevice(int index, bool deviceChange);
    void rerirezKeyboardDevice(const DeviceEnumerator::DeviceEnumEntry& entry,
                               const KeyboardProfile& keyProfile);
    void disconnectDevice(bool reflectUi);
    AppError onSaveTheKeyboard();
    void checkFirmwareUpdata();
    void showFirmwareCheckDialog();
    void announceDeviceName(const std::string& name);
    bool writePendingPages(KeyboardEntryQ3& keyboard);

    const EntryList& deviceList() const { return deviceList_; }
    const EntryList& planeDeviceList() const { return planeDeviceList_; }
    const std::shared_ptr<DeviceEnumerator>& keyEnum() const { return keyEnum_; }
    std::int64_t conectDeviceLocation() const { return conectDeviceLocation_; }
    bool doneShowFirmwareUpdateMassage() const { return doneShowFirmwareUpdateMassage_; }
    const std::shared_ptr<ThemedDialog>& dialogFwCheck() const { return dialogFwCheck_; }

  private:
    bool readMemoryMap(const std::shared_ptr<KeyboardEntryQ3>& keyboard);
    // Writes the saved name back into the keyboard being left and announces it.
    AppError restoreSavedName();

    ConnectionHost& host_;
    // What the connection's deferred calls belong to: none runs after it is gone.
    QObject context_;
    EntryList deviceList_;
    EntryList planeDeviceList_;
    std::shared_ptr<DeviceEnumerator> keyEnum_;
    std::int64_t conectDeviceLocation_ = -1;
    bool doneShowFirmwareUpdateMassage_ = false;
    std::shared_ptr<ThemedDialog> dialogFwCheck_;
};

}  // namespace kalvero::q3
