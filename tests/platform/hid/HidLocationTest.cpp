/*
 * Checks that HidLocation turns a USB port chain or a Bluetooth address into a repeatable positive
 * number that fits in 31 bits.
 */
#include <gtest/gtest.h>

#include "platform/hid/HidLocation.h"

namespace kalvero::platform {
namespace {

TEST(HidLocation, UsbPortChainsFromSysfsPaths) {
    // The bus number takes the top byte and each port one hex digit after it, padded with zeros:
    // 3-1.4.2 gives 03, 1, 4, 2 and so 0x03142000. Bus 127 with six ports of 15 fills all 31 bits.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/0003:4B56:0310.0001/hidraw/hidraw0",
         0x01200000},
        {"/sys/devices/pci0000:00/0000:00:14.0/usb3/3-1/3-1.4/3-1.4.2/3-1.4.2:1.1/"
         "0003:4B56:0310.0002/hidraw/hidraw1",
         0x03142000},
        {"/sys/devices/platform/usb127/127-15.15.15.15.15.15/127-15.15.15.15.15.15:1.0",
         0x7FFFFFFF},
        {"1-2", 0x01200000},
    };
    for (const auto& [path, location] : cases) {
        EXPECT_EQ(HidLocation::fromUsbSysPath(path), location) << path;
    }
    EXPECT_FALSE(HidLocation::fromUsbSysPath(
        "/sys/devices/virtual/misc/uhid/0005:4B56:0310.0003/hidraw/hidraw2"));
}

TEST(HidLocation, ChainsThatDoNotFitAreHashedStably) {
    const unsigned wide[] = {16};
    const unsigned deep[] = {1, 1, 1, 1, 1, 1, 1};
    const unsigned plain[] = {2};
    // Each breaks one limit of the packed form: bus 128 needs an eighth bit, port 16 a second hex
    // digit, and seven ports exceed the six digits. The hashes stay at or above 1 << 30.
    for (const auto location :
         {HidLocation::fromUsbPorts(128, plain), HidLocation::fromUsbPorts(1, wide),
          HidLocation::fromUsbPorts(1, deep)}) {
        EXPECT_GE(location, 1 << 30);
        EXPECT_LE(location, 0x7FFFFFFF);
    }
    EXPECT_EQ(HidLocation::fromUsbPorts(1, wide), HidLocation::fromUsbPorts(1, wide));
    EXPECT_NE(HidLocation::fromUsbPorts(1, wide), HidLocation::fromUsbPorts(2, wide));
}

TEST(HidLocation, BluetoothAddressIgnoresCase) {
    const auto location = HidLocation::fromBluetoothAddress("AA:BB:CC:DD:EE:01");
    EXPECT_EQ(location, HidLocation::fromBluetoothAddress("aa:bb:cc:dd:ee:01"));
    EXPECT_NE(location, HidLocation::fromBluetoothAddress("aa:bb:cc:dd:ee:02"));
    EXPECT_GE(location, 1);
    EXPECT_LE(location, 0x7FFFFFFF);
}

}  // namespace
}  // namespace kalvero::platform
