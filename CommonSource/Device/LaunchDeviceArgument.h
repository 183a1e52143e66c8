#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CommonSource/Utility/AppEnums.h"

namespace kalvero {

// The device the hub starts a configuration program for, handed over on the
// program's command line as "--select-device=<location>" and
// "--select-device-type=<Keyboard|Mouse>". A program that was not running
// gets no launch notification, so this is how it learns which device the
// user chose; it takes it in place of SelectDevice of its settings file.
struct LaunchDeviceArgument {
    std::int64_t location = 0;
    DeviceType type = DeviceType::Unknown;

    static constexpr const char* kLocationOption = "--select-device=";
    static constexpr const char* kTypeOption = "--select-device-type=";

    // The arguments that name the device at `location` of `type`.
    static std::vector<std::string> arguments(std::int64_t location, DeviceType type);

    // The device the arguments name (the program's own name not among them)
    // when both options are given once, the location is a decimal location ID
    // (1 to 2^31 - 1) and the type one of `accepted`. The arguments come from
    // whoever started the program: anything else is ignored with one log line.
    static std::optional<LaunchDeviceArgument> parse(const std::vector<std::string>& arguments,
                                                     const std::vector<DeviceType>& accepted);
};

}  // namespace kalvero
