#pragma once

#include "CommonSource/Device/DeviceEntryBridge.h"
#include "q2app/Device/KalveroDevice.h"
#include "q2app/Device/SharedResultDevice.h"

namespace kalvero::q2 {

// The light entry the device enumerator reads a newly found older device's
// model number and firmware version into. It is bound to no definition.
class DeviceEntry : public kalvero::DeviceEntryBridge<SharedResultDevice<KalveroDevice>> {
  public:
    // The member of a definition archive that holds its device's profile.
    static constexpr const char* kDefinitionMember = "Profile.xml";

    DeviceEntry() = default;

    DeviceType deviceType() const override { return DeviceType::Unknown; }
    // Leaves the device as it is.
    kalvero::AppError close(bool connected) override;
    // A plain entry has no settings to read.
    kalvero::AppError loadDeviceParam() override;
    bool isEnable() const override { return false; }
    // A plain entry binds to no definition: Error.
    kalvero::AppError loadProfile(const std::string& path) override;
    // Opens the device at the location (closing any other first).
    kalvero::AppError open(std::int64_t location) override;
};

}  // namespace kalvero::q2
