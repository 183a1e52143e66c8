/*
 * Gives the text for a HID status and decides whether one matching dictionary fits one device;
 * neither changes any state.
 */
#include "platform/hid/HidTypes.h"

#include <algorithm>

namespace kalvero::platform {

const char* toText(HidStatus status) {
    switch (status) {
        case HidStatus::Success:
            return "success";
        case HidStatus::Error:
            return "error";
        case HidStatus::NotOpen:
            return "device not open";
        case HidStatus::Timeout:
            return "time-out";
        case HidStatus::ExclusiveAccess:
            return "device seized by another client";
        case HidStatus::NoDevice:
            return "device gone";
        case HidStatus::BadArgument:
            return "bad argument";
    }
    // Reached by a number that is no enumerator, such as one cast from a simulator reply.
    return "unknown status";
}

bool HidMatching::matches(const HidDeviceProperties& device) const {
    if (locationID && *locationID != device.locationID) {
        return false;
    }
    if (vendorID && *vendorID != device.vendorID) {
        return false;
    }
    if (productID && *productID != device.productID) {
        return false;
    }
    // Needed for devices without collections: any_of over an empty list would be false.
    if (!usagePage && !usage) {
        return true;
    }
    // Both keys must fit the same pair: a device with (1, 6) and (12, 1) does not match page 1,
    // usage 1.
    return std::any_of(
        device.usages.begin(), device.usages.end(), [this](const HidUsagePair& pair) {
            return (!usagePage || *usagePage == pair.usagePage) && (!usage || *usage == pair.usage);
        });
}

}  // namespace kalvero::platform
