#pragma once

#include "CommonSource/Device/DeviceLockFile.h"

namespace kalvero {

// The marker the hub holds while it updates a device's firmware
// (".lock_device_firmupdate_<location>"); the configuration program leaves the
// device alone while it is held. No in-process lock: the hub's own commands
// during the update take the device lock as usual.
class DeviceLockFirmupdate : public DeviceLockFile {
  public:
    static constexpr const char* kFirmupdatePrefix = ".lock_device_firmupdate_";

    explicit DeviceLockFirmupdate(std::int64_t deviceLocation);

  protected:
    bool usesLocationLock() const override { return false; }
};

}  // namespace kalvero
