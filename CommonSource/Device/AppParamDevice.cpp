// The connected-device member of the parameter store lives with the device
// model, which makes its empty keyboard entry.
#include <mutex>

#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"

namespace kalvero {
namespace {

std::mutex& deviceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<IDeviceEntry>& deviceSlot() {
    static std::shared_ptr<IDeviceEntry> slot;
    return slot;
}

}  // namespace

std::shared_ptr<IDeviceEntry> AppParam::device() {
    std::lock_guard lock(deviceMutex());
    std::shared_ptr<IDeviceEntry>& slot = deviceSlot();
    if (!slot) {
        slot = std::make_shared<KeyboardEntryQ3>();
    }
    return slot;
}

void AppParam::setDevice(std::shared_ptr<IDeviceEntry> entry) {
    std::lock_guard lock(deviceMutex());
    deviceSlot() = entry ? std::move(entry) : std::make_shared<KeyboardEntryQ3>();
}

}  // namespace kalvero
