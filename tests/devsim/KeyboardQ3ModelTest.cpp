/*
 * Runs the keyboard-q3 model through its commands and compares whole replies with the ones
 * expected. The parameterized tests run twice, once per transport, through helpers that choose the
 * frame shape by the test parameter. Where the protocol offers no way, state is set with control()
 * and read with withModel(), and frames that get no reply are explained by the frame log. Many
 * expected values follow from the device line, such as the model, the firmware version and the
 * hardware number.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "SimRig.h"
#include "devsim/KeyboardQ3Model.h"

namespace kalvero::devsim::test {
namespace {

constexpr std::int64_t kUsb = 0x01100000;
constexpr std::int64_t kBluetooth = 0x3A5B7C01;

// Pads with zeros up to size. The text must not be longer than size.
Bytes text(std::string_view s, std::size_t size) {
    Bytes b(size, 0);
    std::copy(s.begin(), s.end(), b.begin());
    return b;
}

Bytes page(const Bytes& start) {
    Bytes p(32, 0);
    std::copy(start.begin(), start.end(), p.begin());
    return p;
}

class KeyboardQ3Test : public ::testing::TestWithParam<bool> {
  protected:
    KeyboardQ3Test()
        : rig({"keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05",
               "keyboard-q3 Q4HA1E1102 0x3A5B7C01 bluetooth 01.05"}) {
        device = rig.open(bluetooth() ? kBluetooth : kUsb);
    }
    bool bluetooth() const { return GetParam(); }
    // A length of -1 leaves the length byte to follow from the data; another value is stated as
    // given, right or wrong.
    Bytes send(std::uint8_t command, const Bytes& data, int length = -1) {
        return SimRig::send(*device, bluetooth(), command, data, length);
    }
    Bytes reply(std::uint8_t command, std::uint8_t status, const Bytes& data, int length = -1) {
        return SimRig::reply(bluetooth(), command, status, data, length);
    }
    std::uint32_t pressCount(int key) {
        std::uint32_t count = 0;
        rig.server->device(bluetooth() ? kBluetooth : kUsb)->withModel([&](DeviceModel& model) {
            count = dynamic_cast<KeyboardQ3Model&>(model).pressCount(key);
        });
        return count;
    }

    SimRig rig;
    std::shared_ptr<platform::HidInterface> device;
};

TEST_P(KeyboardQ3Test, InterfaceFollowsTheTransport) {
    EXPECT_EQ(device->vendorID(), 0x4B56u);
    EXPECT_EQ(device->productID(), 0x0310u);
    EXPECT_EQ(device->maxInputReportSize(), 64);
    EXPECT_EQ(device->transport(), bluetooth() ? "Bluetooth" : "USB");
    EXPECT_EQ(device->properties().numberedReports, bluetooth());
}

TEST_P(KeyboardQ3Test, BaseCommandsAnswerByteForByte) {
    EXPECT_EQ(send(0x01, {0}), reply(0x01, 0, {}));
    // The answer holds the first six characters of the serial, padded to eight, then the version
    // as four bytes: 01.05 becomes 0, 1, 0, 5.
    EXPECT_EQ(send(0x02, {}),
              reply(0x02, 0, {'Q', '4', 'H', 'A', '1', 'E', 0, 0, 0x00, 0x01, 0x00, 0x05}));
    EXPECT_EQ(send(0x04, {}), reply(0x04, 0, {}));
    EXPECT_EQ(send(0x01, {1}), reply(0x01, 0, {}));
}

TEST_P(KeyboardQ3Test, RomPagesReadWriteStoreAndDiscard) {
    EXPECT_EQ(send(0xC1, {0}), reply(0xC1, 0, page({'Q', '4', 'H', 'A', '1', 'E', 0x11, 0x02})));
    EXPECT_EQ(send(0xC1, {40}), reply(0xC1, 0, text("KALVERO Keyboard", 32)));
    EXPECT_EQ(send(0xC1, {192}), reply(0xC1, 0x01, {}));

    Bytes write = {40};
    const Bytes name = text("Desk", 32);
    write.insert(write.end(), name.begin(), name.end());
    EXPECT_EQ(send(0xC2, write), reply(0xC2, 0, {}));
    EXPECT_EQ(send(0xC1, {40}), reply(0xC1, 0, name));
    EXPECT_EQ(send(0xC0, {2}), reply(0xC0, 0, {}));  // discard: back to the stored page
    EXPECT_EQ(send(0xC1, {40}), reply(0xC1, 0, text("KALVERO Keyboard", 32)));

    // The write changes only the working page; request 1 copies it to the store. This time the
    // discard therefore brings back the new name.
    EXPECT_EQ(send(0xC2, write), reply(0xC2, 0, {}));
    EXPECT_EQ(send(0xC0, {1}), reply(0xC0, 0, {}));  // store, then discard keeps it
    EXPECT_EQ(send(0xC0, {2}), reply(0xC0, 0, {}));
    EXPECT_EQ(send(0xC1, {40}), reply(0xC1, 0, name));

    EXPECT_EQ(send(0xC0, {13}), reply(0xC0, 0, {}));  // reset names to the factory values
    EXPECT_EQ(send(0xC1, {40}), reply(0xC1, 0, text("KALVERO Keyboard", 32)));

    // Refused: the serial-number pages, an unknown request. A short write is
    // off the protocol: no answer at all.
    EXPECT_EQ(send(0xC2, write, 0x20), Bytes());
    // Page 2 makes a well-formed frame again, with all 33 bytes stated, so the refusal is a status
    // 0x01 reply and not silence.
    write[0] = 2;
    EXPECT_EQ(send(0xC2, write), reply(0xC2, 0x01, {}));
    EXPECT_EQ(send(0xC0, {99}), reply(0xC0, 0x01, {}));
}

// Keyboards of different models tell each other apart by their hardware
// numbers; the device file gives two keyboards one number on purpose.
TEST(KeyboardQ3HardwareNumber, IsTheModelsOwnUnlessTheDeviceFileGivesOne) {
    SimRig rig({"keyboard-q3 Q4HA1E1102 1 usb 01.05", "keyboard-q3 Q3SB1A1002 2 usb 01.02",
                "keyboard-q3 Q3UD1A1201 3 usb 01.03",
                "keyboard-q3 Q3UD1A1201 4 bluetooth 01.03 hardware=Q4HA1E-0016AB-ZZ"});
    // Without hardware= the number is the six model characters and 0001. The fourth keyboard has
    // the third's serial but takes the number given in its line.
    const std::pair<std::int64_t, const char*> cases[] = {
        {1, "Q4HA1E0001"}, {2, "Q3SB1A0001"}, {3, "Q3UD1A0001"}, {4, "Q4HA1E-0016AB-ZZ"}};
    for (const auto& [location, number] : cases) {
        const bool bluetooth = location == 4;
        EXPECT_EQ(SimRig::send(*rig.open(location), bluetooth, 0xC1, {1}),
                  SimRig::reply(bluetooth, 0xC1, 0, text(number, 32)))
            << location;
    }
}

TEST_P(KeyboardQ3Test, KeymapPagesHoldEachKeysOwnUsage) {
    const auto usages = KeyboardQ3Image::makeDefault("Q4HA1E1102").keyUsages;
    ASSERT_GE(usages.size(), 2u);
    for (const std::uint8_t page : {64, 72, 80, 88, 146, 170}) {
        const Bytes keymap = send(0xC1, {page});
        // A Bluetooth reply has its report ID in front, which moves the first data byte from 6 to
        // 7.
        const std::size_t at = bluetooth() ? 7 : 6;
        // Usages are stored high byte first: 0x00 0x04 would read as 0x0004.
        EXPECT_EQ(keymap[at] << 8 | keymap[at + 1], usages[0]) << int(page);      // key 1
        EXPECT_EQ(keymap[at + 2] << 8 | keymap[at + 3], usages[1]) << int(page);  // key 2
    }
}

TEST_P(KeyboardQ3Test, RamItemsAnswerWithTheirLength) {
    std::string error;
    ASSERT_TRUE(rig.server->device(bluetooth() ? kBluetooth : kUsb)
                    ->control("key", std::vector<std::int64_t>{13, 1, 0x0123}, error));
    // Item 12 describes key 13, as items count from zero. The 0x0123 set above comes back high
    // byte first in bytes 2 and 3, and 400 is 0x0190 in bytes 6 and 7.
    Bytes status(24, 0);
    status[0] = 1;
    status[2] = 0x01;
    status[3] = 0x23;
    status[6] = 0x01;  // max travel 400
    status[7] = 0x90;
    EXPECT_EQ(send(0xC3, {12}), reply(0xC3, 0, status));
    EXPECT_EQ(send(0xC3, {157}), reply(0xC3, 0, {0xBF}));  // the Q4 family's feature bits
    EXPECT_EQ(send(0xC3, {158}), reply(0xC3, 0, {1, 0, 0, 0}));
    EXPECT_EQ(send(0xC3, {159}), reply(0xC3, 0, {100}));
    EXPECT_EQ(send(0xC3, {160}), reply(0xC3, 0, {1}));
    EXPECT_EQ(send(0xC3, {161}), reply(0xC3, 0x01, {}));

    ASSERT_TRUE(rig.server->device(bluetooth() ? kBluetooth : kUsb)
                    ->control("press", std::vector<std::int64_t>{2, 300}, error));
    // Press counts take four bytes a key, high byte first: key 1 has bytes 0 to 3, key 2 bytes 4
    // to 7, where 300 is 0x0000012C.
    EXPECT_EQ(send(0xC3, {128}), reply(0xC3, 0, page({0, 0, 0, 0, 0, 0, 0x01, 0x2C})));
    EXPECT_EQ(send(0xC0, {7}), reply(0xC0, 0, {}));
    EXPECT_EQ(pressCount(2), 0u);
}

// A frame off the protocol gets no reply and changes nothing; the frame log
// says why. The keyboard still answers the next frame.
TEST_P(KeyboardQ3Test, FramesOffTheProtocolGetNoReply) {
    const std::int64_t location = bluetooth() ? kBluetooth : kUsb;
    // A Bluetooth report is 64 bytes with its ID included, so the frame is cut there; a USB frame
    // stays whole with ID 0 in front.
    const auto wire = [](const Bytes& frame, bool bluetoothShape) {
        return bluetoothShape ? Bytes(frame.begin(), frame.begin() + 64) : frame;
    };
    // Starts from a valid write to the name page and spoils one thing in it. Had the device taken
    // the write, the name read at the end would have changed.
    const auto changed = [&](auto change) {
        Bytes frame = SimRig::frame(bluetooth(), 0xC2, text("overwritten", 33));
        frame[6] = 40;  // the device name page
        change(frame);
        return wire(frame, bluetooth());
    };
    struct Case {
        const char* what;
        Bytes report;
        const char* reason;
    };
    const Case cases[] = {
        {"the other transport's frame", wire(SimRig::frame(!bluetooth(), 0xC2, {40}), !bluetooth()),
         "bytes where the transport carries"},
        {"the other transport's report ID",
         changed([&](Bytes& f) { f[0] = bluetooth() ? 0 : 0x12; }), "report ID"},
        {"the signature in place of the report ID",
         changed([](Bytes& f) { std::rotate(f.begin(), f.begin() + 1, f.end()); }), "report ID"},
        {"a wrong signature", changed([](Bytes& f) { f[2] = 0xAB; }), "signature"},
        {"an unknown command", changed([](Bytes& f) { f[3] = 0x55; }), "unknown command 0x55"},
        {"a length byte the command does not allow", changed([](Bytes& f) { f[5] = 0x20; }),
         "length byte 32 for command 0xc2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes& r = c.report;
        // ID 0 is not part of the data handed over, so it is cut off. With another first byte the
        // whole report goes out under that ID, which in the rotated case is a signature byte.
        const auto status = r[0] == 0 ? device->setOutputReport(0, std::span(r).subspan(1))
                                      : device->setOutputReport(r[0], r);
        ASSERT_EQ(status, platform::HidStatus::Success);
        EXPECT_FALSE(device->waitInputReport(0.3));
        const auto records = rig.server->device(location)->frameLog().records();
        ASSERT_FALSE(records.empty());
        // The log has the report ID in front, so its bytes equal the whole report even where ID 0
        // was cut off for sending.
        EXPECT_EQ(records.back().bytes, r);
        EXPECT_NE(records.back().note.find(c.reason), std::string::npos) << records.back().note;
    }
    EXPECT_EQ(send(0xC1, {40}), reply(0xC1, 0, text("KALVERO Keyboard", 32)));
    EXPECT_EQ(rig.server->device(location)->frameLog().records().back().note, "");
}

TEST_P(KeyboardQ3Test, StartStatusTellsTheUpdater) {
    std::string error;
    ASSERT_TRUE(rig.server->device(bluetooth() ? kBluetooth : kUsb)
                    ->control("start-status", std::vector<std::int64_t>{3}, error));
    EXPECT_EQ(send(0x01, {0}), reply(0x01, 3, {}));
}

INSTANTIATE_TEST_SUITE_P(Transports, KeyboardQ3Test, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Bluetooth" : "USB"; });

TEST(KeyboardQ3Series, W1ReportsTheLongBatteryRecord) {
    SimRig rig({"keyboard-q3 W1HA1E1102 0x01100000 usb 01.05"});
    auto device = rig.open(0x01100000);
    // The W1 series answers item 159 with 14 bytes, not one; the first is still the 100 that the
    // Q4 keyboard gives alone.
    Bytes battery(14, 0);
    battery[0] = 100;
    EXPECT_EQ(SimRig::send(*device, false, 0xC3, {159}), SimRig::reply(false, 0xC3, 0, battery));
}

}  // namespace
}  // namespace kalvero::devsim::test
