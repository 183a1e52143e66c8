#pragma once

#include <QString>
#include <optional>
#include <string>

namespace kalvero::q2 {

// The texts the main window shows for a connected device; each is none while
// the device does not know the value.
struct DeviceLabels {
    DeviceLabels(const std::string& modelName, const std::optional<std::string>& modelNumber,
                 const std::optional<std::string>& firmwareVersion, bool mouse);

    // The name, two spaces and the firmware version in upper case.
    std::optional<QString> modelName;
    // "ModelNumber", a space and the number; a mouse's as "KV", its first six
    // characters, " Rev " and the rest.
    std::optional<QString> modelNumber;
    // "FirmwareVersion", two spaces and the version in upper case.
    std::optional<QString> firmware;
};

}  // namespace kalvero::q2
