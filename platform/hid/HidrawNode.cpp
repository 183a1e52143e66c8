/*
 * Derives the properties of a device from the strings and the descriptor collected for its node;
 * only an unreadable HID_ID makes it give up.
 */
#include "platform/hid/HidrawNode.h"

#include <cstdio>

#include "platform/hid/HidLocation.h"
#include "platform/hid/HidReportDescriptor.h"

namespace kalvero::platform {
namespace {

constexpr unsigned kBusUsb = 0x03;
constexpr unsigned kBusBluetooth = 0x05;
constexpr unsigned kBusI2C = 0x18;

std::string transportName(unsigned bus) {
    switch (bus) {
        case kBusUsb:
            return kHidTransportUSB;
        case kBusBluetooth:
            return kHidTransportBluetooth;
        case kBusI2C:
            return "I2C";
        default:
            return "Virtual";
    }
}

}  // namespace

std::optional<HidDeviceProperties> HidrawNode::properties() const {
    unsigned bus = 0;
    unsigned vendor = 0;
    unsigned product = 0;
    char rest = 0;
    // The extra %c catches trailing characters: "0003:00001234:00005678" converts three values
    // (bus 3, vendor 0x1234, product 0x5678), while the same text with an x after it converts four
    // and is refused.
    if (std::sscanf(hidID.c_str(), "%x:%x:%x%c", &bus, &vendor, &product, &rest) != 3) {
        return std::nullopt;
    }
    HidDeviceProperties p;
    p.vendorID = vendor;
    p.productID = product;
    p.transport = transportName(bus);
    // A descriptor that does not parse still gives a device, with no usages, sizes of 0 and
    // unnumbered reports.
    if (const auto descriptor = HidReportDescriptor::parse(reportDescriptor)) {
        p.usages = descriptor->collections;
        p.numberedReports = descriptor->numberedReports;
        p.maxInputReportSize = descriptor->maxInputReportSize;
        p.maxOutputReportSize = descriptor->maxOutputReportSize;
    }
    std::optional<std::int64_t> location;
    if (bus == kBusBluetooth && !hidUniq.empty()) {
        location = HidLocation::fromBluetoothAddress(hidUniq);
    } else if (bus == kBusUsb) {
        location = HidLocation::fromUsbSysPath(nodeSysPath);
    }
    // The physical path also serves a Bluetooth device without an address. value_or evaluates its
    // argument even when a location is already known.
    p.locationID =
        location.value_or(HidLocation::fromPhysicalPath(hidPhys.empty() ? hidSysPath : hidPhys));
    p.product = hidName;
    p.path = devNode;
    return p;
}

}  // namespace kalvero::platform
