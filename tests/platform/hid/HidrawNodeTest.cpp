/*
 * Checks how HidrawNode derives device properties from the text and descriptor bytes the system
 * gives for a hidraw node. Each test starts from a valid USB node and replaces just the fields it
 * is about, so no real device is needed. The bus number at the start of hidID decides the
 * transport and which field the location comes from.
 */
#include <gtest/gtest.h>

#include "platform/hid/HidLocation.h"
#include "platform/hid/HidrawNode.h"

namespace kalvero::platform {
namespace {

// Usage page 0xFF00, usage 1, 64-byte input and output reports.
const std::vector<std::uint8_t> kVendorDescriptor = {
    0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x95, 0x40, 0x81, 0x02, 0x91, 0x02, 0xC0};

HidrawNode usbNode() {
    HidrawNode node;
    node.devNode = "/dev/hidraw3";
    node.nodeSysPath =
        "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-4/1-4.2/1-4.2:1.1/0003:4B56:0310.0007/hidraw/"
        "hidraw3";
    node.hidSysPath =
        "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-4/1-4.2/1-4.2:1.1/0003:4B56:0310.0007";
    node.hidID = "0003:00004B56:00000310";
    node.hidName = "Danovik KALVERO";
    node.hidPhys = "usb-0000:00:14.0-4.2/input1";
    node.reportDescriptor = kVendorDescriptor;
    return node;
}

TEST(HidrawNode, UsbNodeTakesItsPortChain) {
    const auto p = usbNode().properties();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->vendorID, 0x4B56u);
    EXPECT_EQ(p->productID, 0x0310u);
    EXPECT_EQ(p->transport, "USB");
    // Port chain 1-4.2 packs as bus 01, then ports 4 and 2.
    EXPECT_EQ(p->locationID, 0x01420000);
    EXPECT_EQ(p->usages, (std::vector<HidUsagePair>{{0xFF00, 1}}));
    EXPECT_EQ(p->maxInputReportSize, 64);
    EXPECT_EQ(p->path, "/dev/hidraw3");
    EXPECT_EQ(p->product, "Danovik KALVERO");
}

TEST(HidrawNode, BluetoothNodeTakesItsAddress) {
    // A Bluetooth LE keyboard arrives through uhid: no bus path, only its address.
    HidrawNode node = usbNode();
    node.nodeSysPath = "/sys/devices/virtual/misc/uhid/0005:4B56:0310.0008/hidraw/hidraw4";
    node.hidSysPath = "/sys/devices/virtual/misc/uhid/0005:4B56:0310.0008";
    node.hidID = "0005:00004B56:00000310";
    // Lower case here and upper case in the expectation below, which must give the same location.
    node.hidUniq = "f0:1d:bc:00:11:22";
    const auto p = node.properties();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->transport, "Bluetooth");
    EXPECT_EQ(p->locationID, HidLocation::fromBluetoothAddress("F0:1D:BC:00:11:22"));
}

TEST(HidrawNode, OtherBusesAndBadIDs) {
    HidrawNode node = usbNode();
    node.hidID = "0018:000004F3:00003057";
    const auto i2c = node.properties();
    ASSERT_TRUE(i2c);
    EXPECT_EQ(i2c->transport, "I2C");
    // With neither a port chain nor a Bluetooth address, the location comes from the physical
    // path.
    EXPECT_EQ(i2c->locationID, HidLocation::fromPhysicalPath(node.hidPhys));
    // In turn: no fields, a missing product, a bus that is not a hex number, and a character left
    // over after the last field.
    for (const char* bad : {"", "0003:4B56", "usb:4B56:0310", "0003:00004B56:00000310x"}) {
        node.hidID = bad;
        EXPECT_FALSE(node.properties()) << bad;
    }
    // Restores a valid ID, since the loop left a malformed one that would yield no properties at
    // all.
    node = usbNode();
    node.reportDescriptor = {0xC0};  // unreadable descriptor: no usages, no match by usage
    EXPECT_TRUE(node.properties()->usages.empty());
}

}  // namespace
}  // namespace kalvero::platform
