#include "CommonSource/Device/DeviceEntry.h"

namespace kalvero {

AppError DeviceEntry::close(bool) {
    return AppError::NoError;
}

AppError DeviceEntry::loadDeviceParam() {
    return AppError::NoError;
}

AppError DeviceEntry::getDeviceInfo(std::int64_t location) {
    Text model;
    Text version;
    Text versionCompare;
    const AppError result = kdGetDeviceInfo(location, model, version, versionCompare);
    setModelNumber(std::move(model));
    setFirmwareVersion(std::move(version));
    setFirmwareVersionCompare(std::move(versionCompare));
    return result;
}

AppError DeviceEntry::loadProfile(const std::string&) {
    return AppError::Error;
}

AppError DeviceEntry::open(std::int64_t location) {
    hidClose();
    return hidOpen(location);
}

}  // namespace kalvero
