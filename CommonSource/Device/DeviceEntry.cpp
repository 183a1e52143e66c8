/*
 * Answers an unbound device's entry calls with fixed results, except open, which drops the current
 * connection before making another.
 */
#include "CommonSource/Device/DeviceEntry.h"

namespace kalvero {

AppError DeviceEntry::close(bool) {
    return AppError::NoError;
}

AppError DeviceEntry::loadDeviceParam() {
    return AppError::NoError;
}

AppError DeviceEntry::loadProfile(const std::string&) {
    return AppError::Error;
}

AppError DeviceEntry::open(std::int64_t location) {
    hidClose();
    return hidOpen(location);
}

}  // namespace kalvero
