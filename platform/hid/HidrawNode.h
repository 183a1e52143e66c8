#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/hid/HidTypes.h"

namespace kalvero::platform {

// What udev and sysfs tell about one hidraw node, and the device properties
// that follow from it.
struct HidrawNode {
    std::string devNode;      // /dev/hidrawN
    std::string nodeSysPath;  // the node's sysfs path (below the USB device, if any)
    std::string hidSysPath;   // the HID device above the node
    std::string hidID;        // HID_ID: "<bus>:<vendor>:<product>" in hexadecimal
    std::string hidName;      // HID_NAME
    std::string hidUniq;      // HID_UNIQ: the device address over Bluetooth
    std::string hidPhys;      // HID_PHYS
    std::vector<std::uint8_t> reportDescriptor;

    // Transport from the bus type ("USB", "Bluetooth", else "I2C" or
    // "Virtual"), IDs, usages and report sizes from the descriptor, and the
    // LocationID: from the USB port chain, the Bluetooth address, or else a
    // hash of the physical path. Nothing when HID_ID does not parse.
    std::optional<HidDeviceProperties> properties() const;
};

}  // namespace kalvero::platform
