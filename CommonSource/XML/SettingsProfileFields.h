#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CommonSource/Utility/AppEnums.h"
#include "CommonSource/Utility/WINDOWPLACEMENT.h"

namespace kalvero {

// The fields every program's settings record begins with, with the same
// defaults: ApplicationQ3Profile, ApplicationProfile and RerirezProfile.
struct SettingsProfileFields {
    std::string description;
    FunctionTab functionTabSelect = FunctionTab::None;
    std::string profileFilePath;
    std::string firmwareFilePath;
    std::int64_t selectDevice = -1;
    DeviceType selectDeviceType = DeviceType::Unknown;
    // Eight hex digits, alpha first.
    std::string selectColor = "FFFF0000";
    std::vector<std::string> customColor = std::vector<std::string>(20, "00000000");
    std::int64_t customColorSelect = 0;
    WINDOWPLACEMENT windowPlacement;
};

}  // namespace kalvero
