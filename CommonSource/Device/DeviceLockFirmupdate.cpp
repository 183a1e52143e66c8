#include "CommonSource/Device/DeviceLockFirmupdate.h"

namespace kalvero {

DeviceLockFirmupdate::DeviceLockFirmupdate(std::int64_t deviceLocation)
    : DeviceLockFile(kFirmupdatePrefix, deviceLocation) {}

bool DeviceLockFirmupdate::lock() {
    return lockMarker();
}

void DeviceLockFirmupdate::unlock() {
    unlockMarker();
}

}  // namespace kalvero
