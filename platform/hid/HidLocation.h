#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kalvero::platform {

// The LocationID of a device: the identity of a device everywhere in the
// programs, stable across a replug into the same port and a firmware reboot,
// and always between 1 and 2^31 - 1 (so its signed 64-bit and unsigned 32-bit
// forms agree).
class HidLocation {
  public:
    // USB: the bus in bits 24-30, then one nibble per port of the port chain from
    // bit 20 down. When the bus is above 127, a port above 15 or the chain
    // longer than six ports, a stable hash of bus and chain with bit 30 set.
    // `sysPath` is any sysfs path at or below the USB device (for example the
    // hidraw node's path); its last component of the form "<bus>-<port>[.<port>...]"
    // names the device. Nothing when there is none.
    static std::optional<std::int64_t> fromUsbSysPath(std::string_view sysPath);
    static std::int64_t fromUsbPorts(unsigned bus, std::span<const unsigned> ports);
    // Bluetooth: a stable hash of the device address (case does not matter).
    static std::int64_t fromBluetoothAddress(std::string_view address);
    // Any other bus: a stable hash of the device's physical path, bit 30 set.
    static std::int64_t fromPhysicalPath(std::string_view path);
};

}  // namespace kalvero::platform
