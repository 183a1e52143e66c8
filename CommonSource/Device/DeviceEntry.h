#pragma once

#include "CommonSource/Device/DeviceEntryBridge.h"
#include "CommonSource/Device/KalveroDevice.h"

namespace kalvero {

// The plain entry: a device of any kind, known only by its model number and
// firmware version (the enumeration reads those of a newly found device into
// one). It is bound to no definition and has no settings of its own.
class DeviceEntry : public DeviceEntryBridge<KalveroDevice> {
  public:
    DeviceEntry() = default;

    DeviceType deviceType() const override { return DeviceType::Unknown; }
    // Leaves the device as it is.
    AppError close(bool connected) override;
    // Nothing to read: a plain entry has no settings.
    AppError loadDeviceParam() override;
    bool isEnable() const override { return false; }
    // A plain entry binds to no definition: Error.
    AppError loadProfile(const std::string& path) override;
    // Opens the device at the location (closing any other first).
    AppError open(std::int64_t location) override;
};

}  // namespace kalvero
