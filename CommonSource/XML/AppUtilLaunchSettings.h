#pragma once

#include <cstdint>
#include <string>

#include "CommonSource/Utility/AppEnums.h"
#include "CommonSource/Utility/AppError.h"

// The hub hands a device to a configuration program through that program's
// settings file: before starting it, the hub sets the file's SelectDevice and
// SelectDeviceType and leaves every other setting as it was.
namespace kalvero::AppUtil {

// Application.KVSW.ini of KALVERO Q3 Software, in the shared folder.
std::string q3SettingsFilePath();
// Application.ini of KALVERO Q2 Software, in "Danovik/KALVERO" of the user's
// application-support folder.
std::string q2SettingsFilePath();

// Rewrites the file with the device and type only when its settings read
// whole (archive, index, sign and document); a file that does not is left
// byte for byte as it is and the reader's error is returned.
AppError rewriteQ3SelectDevice(std::int64_t location);
AppError rewriteQ2SelectDevice(std::int64_t location, DeviceType type);

}  // namespace kalvero::AppUtil
