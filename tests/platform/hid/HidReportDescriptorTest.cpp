#include <gtest/gtest.h>

#include "platform/hid/HidReportDescriptor.h"

namespace kalvero::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A vendor command interface: usage page 0xFF00, usage 1, 64-byte reports.
const Bytes kVendorUsb = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x09, 0x02,
                          0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x40,
                          0x81, 0x02, 0x09, 0x03, 0x91, 0x02, 0xC0};

// A Bluetooth keyboard: keyboard (ID 1), consumer (ID 2) and vendor (ID 0x12,
// 63 bytes) collections on one interface.
const Bytes kBluetoothKeyboard = {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x85, 0x01, 0x05, 0x07, 0x19,
                                  0xE0, 0x29, 0xE7, 0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0x75, 0x08,
                                  0x95, 0x07, 0x81, 0x00, 0xC0,  // keyboard
                                  0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x02, 0x75, 0x10, 0x95,
                                  0x01, 0x81, 0x00, 0xC0,  // consumer
                                  0x06, 0x01, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x12, 0x75, 0x08,
                                  0x95, 0x3F, 0x09, 0x01, 0x81, 0x02, 0x09, 0x01, 0x91, 0x02, 0xC0};

TEST(HidReportDescriptor, VendorInterfaceOverUsb) {
    const auto d = HidReportDescriptor::parse(kVendorUsb);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->collections, (std::vector<HidUsagePair>{{0xFF00, 1}}));
    EXPECT_FALSE(d->numberedReports);
    EXPECT_EQ(d->maxInputReportSize, 64);
    EXPECT_EQ(d->maxOutputReportSize, 64);
}

TEST(HidReportDescriptor, NumberedCollectionsOverBluetooth) {
    const auto d = HidReportDescriptor::parse(kBluetoothKeyboard);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->collections, (std::vector<HidUsagePair>{{0x01, 6}, {0x0C, 1}, {0xFF01, 1}}));
    EXPECT_TRUE(d->numberedReports);
    EXPECT_EQ(d->maxInputReportSize, 64);  // 63 bytes and the report ID
    EXPECT_EQ(d->maxOutputReportSize, 64);
}

TEST(HidReportDescriptor, ExtendedUsageAndPushPop) {
    // A 4-byte usage carries its own page; Push and Pop restore the report size.
    const Bytes bytes = {0x0B, 0x02, 0x00, 0x00, 0xFF, 0xA1, 0x01, 0x75, 0x08,
                         0xA4, 0x75, 0x10, 0xB4, 0x95, 0x04, 0x81, 0x02, 0xC0};
    const auto d = HidReportDescriptor::parse(bytes);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->collections, (std::vector<HidUsagePair>{{0xFF00, 2}}));
    EXPECT_EQ(d->maxInputReportSize, 4);
}

TEST(HidReportDescriptor, RefusesBrokenDescriptors) {
    const Bytes broken[] = {
        {0x06, 0x00},              // item cut short
        {0xC0},                    // End Collection without Collection
        {0xB4},                    // Pop without Push
        {0xFE, 0x05, 0x00, 0x01},  // long item cut short
    };
    for (const Bytes& bytes : broken) {
        EXPECT_FALSE(HidReportDescriptor::parse(bytes));
    }
    EXPECT_TRUE(HidReportDescriptor::parse({}));  // empty: nothing, but well-formed
}

}  // namespace
}  // namespace kalvero::platform
