#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CommonSource/Utility/AppError.h"
#include "CommonSource/Utility/EnumTable.h"

namespace kalvero::platform {
class HidInterface;
class HidManager;
}  // namespace kalvero::platform

namespace kalvero {

class DeviceProfile;

// The device family a caller asks for: older-series keyboards and the mouse
// (vendor and product ID equal a definition's), or newer-series keyboards
// (vendor ID of a newer-series definition, product ID 0x300 to 0x330).
#define KALVERO_ENUM_DEVICE_TYPE(KV_X, KV_E) KV_X(KV_E, KeyboardQ2_Mouse, 0) KV_X(KV_E, KeyboardQ3)
KALVERO_ENUM(EnumDeviceType, KALVERO_ENUM_DEVICE_TYPE)

// Which device definitions exist, which devices on the HID bus are the
// suite's and which definition describes each, and when one arrives or
// leaves. It keeps no device open; it opens one only for a moment, to ask for
// its model number. Everything runs on the main thread.
//
// Make it with std::make_shared: startPolling() keeps the enumerator alive in
// `selfInstance`, through which the hot-plug callbacks reach it.
class DeviceEnumerator : public std::enable_shared_from_this<DeviceEnumerator> {
  public:
    // One present device. The lists hold shared entries, so a change made
    // through one list is seen in every list that holds the entry.
    class DeviceEnumEntry {
      public:
        bool isEnable = false;
        std::int64_t deviceLocation = -1;
        std::uint32_t productID = 0;
        std::uint32_t vendorID = 0;
        std::string modelNumber;
        std::string firmVersion;
        std::shared_ptr<DeviceProfile> profile;
        bool isBLEDevice = false;
    };
    using EntryList = std::vector<std::shared_ptr<DeviceEnumEntry>>;
    using PlugCallback = std::function<void()>;

    // The product IDs that a newer-series definition claims.
    static constexpr std::uint32_t kKeyboardQ3FirstProductID = 0x300;
    static constexpr std::uint32_t kKeyboardQ3LastProductID = 0x330;
    // Definitions older than this version are not listed.
    static constexpr double kMinimumProfileVersion = 1002.0;

    DeviceEnumerator();
    ~DeviceEnumerator();
    DeviceEnumerator(const DeviceEnumerator&) = delete;
    DeviceEnumerator& operator=(const DeviceEnumerator&) = delete;

    // No operation consults it.
    std::uint32_t usagePage = 0xFF00;
    // Set by the window controller after startPolling(); until then arrivals
    // and removals are dropped. Called on the main thread, without arguments:
    // the receiver lists the bus again.
    PlugCallback plugInDeviceCallback;
    PlugCallback plugOffDeviceCallback;

    const std::unique_ptr<platform::HidManager>& hidManager() const { return hidManager_; }
    bool isPolling() const { return isPolling_; }

    // The definition scan: the resources' definitions, then the computer-wide
    // folder's ".key" and ".mou" files; the newest version of each model;
    // stored in AppParam::targetProfileList. The result of the last load tried.
    AppError enumDeviceProfile(bool verifyProfile);
    // The devices present now that a definition of the given families claims.
    EntryList GetDevicePathList(const std::vector<EnumDeviceType>& deviceType);
    // The "Transport" property is a Bluetooth one.
    bool isBLEKeyboard(const platform::HidInterface& device) const;
    // The index of the entry with the location, or -1.
    static int getDeviceListIndex(const EntryList& searchList, std::int64_t location);
    static int getDeviceListIndex(const EntryList& searchList, std::uint32_t location);
    // The index in AppParam::targetProfileList of the definition that claims
    // the device, or -1.
    int isTargetDevice(std::int32_t productID, std::int32_t vendorID,
                       const std::vector<EnumDeviceType>& deviceType) const;
    // Merges a fresh listing with the previous list, asks the devices for
    // their model number and firmware version, binds definitions, drops the
    // entries without one and sorts the rest by model number and location.
    EntryList syncDeviceList(EntryList& newDeviceList, const EntryList& oldDeviceList);
    // Starts hot-plug once.
    void startPolling();
    // Stops hot-plug; a later startPolling() starts it again.
    void endPolling();

    // What the HID manager calls for every arrival and removal; they reach the
    // enumerator only through `selfInstance`.
    static void DeviceDetectedCallback();
    static void DeviceRemovedCallback();

  private:
    // Asks the device for its model number and firmware version.
    void askDevice(DeviceEnumEntry& entry) const;
    // Binds a definition by the entry's model number.
    void bindProfile(DeviceEnumEntry& entry) const;

    std::unique_ptr<platform::HidManager> hidManager_;
    bool isPolling_ = false;
};

}  // namespace kalvero
