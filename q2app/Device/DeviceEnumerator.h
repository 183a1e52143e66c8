#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "q2app/Utility/Q2Enums.h"

namespace kalvero {
class DeviceProfile;
}
namespace kalvero::platform {
class HidManager;
}

namespace kalvero::q2 {

// The older program's view of the bus: which definitions exist (built in and
// in its computer-wide folder, the newest version per model), which attached
// devices of the vendor usage page a definition claims by vendor and product
// ID, and when one arrives or leaves. Main thread only.
//
// Make it with std::make_shared: startPolling() keeps it alive for the
// hot-plug callbacks, which reach it only through `selfInstance`.
class DeviceEnumerator : public std::enable_shared_from_this<DeviceEnumerator> {
  public:
    class DeviceEnumEntry {
      public:
        bool isEnable = false;
        std::int32_t deviceLocation = 0;
        std::string modelNumber;
        std::shared_ptr<DeviceProfile> profile;
    };
    using EntryList = std::vector<std::shared_ptr<DeviceEnumEntry>>;
    using PlugCallback = std::function<void()>;

    static constexpr double kMinimumProfileVersion = 1002.0;

    DeviceEnumerator();
    ~DeviceEnumerator();
    DeviceEnumerator(const DeviceEnumerator&) = delete;
    DeviceEnumerator& operator=(const DeviceEnumerator&) = delete;

    std::uint32_t usagePage = 0xFF00;
    // Set after the first listing; until then arrivals and removals are dropped.
    PlugCallback plugInDeviceCallback;
    PlugCallback plugOffDeviceCallback;

    bool isPolling() const { return isPolling_; }

    // Reads the definitions into AppParam::targetProfileList; with
    // `verifyProfile`, a keyboard definition whose pictures do not load is
    // dropped. The result of the last read tried (callers ignore it).
    AppError enumDeviceProfile(bool verifyProfile);
    // The attached devices of usages 1 and 2 of the vendor page whose IDs a
    // definition claims, unsorted; the model number and definition are
    // filled in unless the definition serves several models.
    EntryList GetDevicePathList();
    // The index of the first definition with these IDs, or -1.
    int isTargetDevice(std::int32_t productID, std::int32_t vendorID) const;
    // Carries flags and model numbers over from the previous list, asks
    // devices without a model number for it (once per location), binds
    // definitions by model-number prefix and sorts by model number, then location.
    EntryList syncDeviceList(EntryList& newDeviceList, const EntryList& oldDeviceList);
    // Starts watching usage 1 of the vendor page, once.
    void startPolling();

    static void DeviceDetectedCallback();
    static void DeviceRemovedCallback();

  private:
    std::unique_ptr<platform::HidManager> hidManager_;
    bool isPolling_ = false;
};

}  // namespace kalvero::q2
