/*
 * Fixes the base lock's file name prefix to the firmware-update one.
 */
#include "CommonSource/Device/DeviceLockFirmupdate.h"

namespace kalvero {

DeviceLockFirmupdate::DeviceLockFirmupdate(std::int64_t deviceLocation)
    : DeviceLockFile(kFirmupdatePrefix, deviceLocation) {}

}  // namespace kalvero
