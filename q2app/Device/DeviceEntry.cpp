/*
 * Gives fixed answers to most entry calls and reaches the device only in open(), which drops the
 * current connection before making the next.
 */
#include "q2app/Device/DeviceEntry.h"

namespace kalvero::q2 {

kalvero::AppError DeviceEntry::close(bool) {
    return kalvero::AppError::NoError;
}

kalvero::AppError DeviceEntry::loadDeviceParam() {
    return kalvero::AppError::NoError;
}

kalvero::AppError DeviceEntry::loadProfile(const std::string&) {
    return kalvero::AppError::Error;
}

kalvero::AppError DeviceEntry::open(std::int64_t location) {
    hidClose();
    return hidOpen(location);
}

}  // namespace kalvero::q2
