/*
 * Injects faults into a simulated keyboard and checks what a host then sees through the HID
 * interface: replies that are missing, altered, doubled, late or held back, status reports, failed
 * writes, and removal with a return. Each device test adds a fault built from its text form, sends
 * a frame and compares the result with what a healthy device gives. The device's frame log
 * supplies times and directions that the host side cannot see. The last two tests need no device:
 * they cover the log's size limit and the fault parser's refusals.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "SimRig.h"
#include "devsim/FrameLog.h"
#include "support/QtMainLoop.h"

namespace kalvero::devsim::test {
namespace {

using platform::HidStatus;

constexpr std::int64_t kUsbKeyboard = 0x01100000;
constexpr std::int64_t kBluetoothKeyboard = 0x3A5B7C01;

class FaultTest : public ::testing::Test {
  protected:
    FaultTest()
        : rig({"keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05",
               "keyboard-q3 Q4HA1E1102 0x3A5B7C01 bluetooth 01.05"}) {}

    // A parse failure ends only this helper, because ASSERT_TRUE returns from the function it
    // stands in; the test records the failure and goes on.
    void fault(std::int64_t location, std::vector<std::string_view> words) {
        std::string error;
        auto f = Fault::parse(words, error);
        ASSERT_TRUE(f) << error;
        rig.server->device(location)->addFault(*f);
    }
    // Sends without collecting an answer, for faults where the reply is missing, late or not a
    // normal one. Byte 0 of the frame is the report ID, which USB passes as the separate argument
    // 0, so the 64 bytes handed over start at byte 1.
    void write(platform::HidInterface& device, std::uint8_t command) {
        const Bytes f = SimRig::frame(false, command, {});
        ASSERT_EQ(device.setOutputReport(0, std::span(f).subspan(1, 64)), HidStatus::Success);
    }

    SimRig rig;
};

// The steps share one device, so each fault must be used up by its own frames before the next is
// added. The whole-frame comparisons would show one that lingered.
TEST_F(FaultTest, ReplyFaultsChangeOnlyTheirFrames) {
    auto device = rig.open(kUsbKeyboard);
    const Bytes good = SimRig::reply(false, 0x04, 0, {});

    fault(kUsbKeyboard, {"no-reply"});
    write(*device, 0x04);
    EXPECT_FALSE(device->waitInputReport(0.2));

    fault(kUsbKeyboard, {"wrong-echo"});
    Bytes echo = good;
    // Byte 2 of a USB reply repeats the command, so 0x04 becomes 0x04 ^ 0xFF = 0xFB and the other
    // bytes stay as they were.
    echo[2] ^= 0xFF;
    EXPECT_EQ(SimRig::send(*device, false, 0x04, {}), echo);

    fault(kUsbKeyboard, {"wrong-status", "value=5"});
    EXPECT_EQ(SimRig::send(*device, false, 0x04, {}), SimRig::reply(false, 0x04, 5, {}));

    fault(kUsbKeyboard, {"wrong-length"});
    EXPECT_EQ(SimRig::send(*device, false, 0x04, {}), SimRig::reply(false, 0x04, 0, {}, 1));

    // Two frames give four reports, a reply and its copy for each; the third frame gives one,
    // which the empty queue after it confirms.
    fault(kUsbKeyboard, {"duplicate-reply", "count=2"});
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(SimRig::send(*device, false, 0x04, {}), good);
        EXPECT_EQ(device->waitInputReport(0.1)->bytes, good);
    }
    EXPECT_EQ(SimRig::send(*device, false, 0x04, {}), good);
    EXPECT_FALSE(device->takeInputReport());

    // A fault bound to a command lets other frames through and waits for it.
    fault(kUsbKeyboard, {"no-reply", "command=0x02", "count=2"});
    EXPECT_EQ(SimRig::send(*device, false, 0x04, {}), good);
    write(*device, 0x02);
    write(*device, 0x02);
    EXPECT_EQ(SimRig::send(*device, false, 0x04, {}), good);
    EXPECT_FALSE(device->takeInputReport());
    EXPECT_FALSE(SimRig::send(*device, false, 0x02, {}).empty());
}

TEST_F(FaultTest, LateReplyArrivesAfterItsDelay) {
    auto device = rig.open(kUsbKeyboard);
    fault(kUsbKeyboard, {"late-reply", "delay=1.5"});
    write(*device, 0x04);
    // Whenever a busy machine lets it come, but not before its delay, as the
    // device's own log shows: it went out 1.5 s after the frame came in.
    const auto late = device->waitInputReport(60.0);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->bytes, SimRig::reply(false, 0x04, 0, {}));
    // Two records, the frame in and the one reply out. The gap between their times leaves out
    // however long this thread took to wake.
    const auto records = rig.server->device(kUsbKeyboard)->frameLog().records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_GE(records[1].time - records[0].time, 1.5);
}

TEST_F(FaultTest, HeldReplyComesJustBeforeTheNextFramesAnswer) {
    auto device = rig.open(kUsbKeyboard);
    fault(kUsbKeyboard, {"held-reply"});
    // An answer the device gives at once has arrived when the write returns.
    write(*device, 0x04);
    EXPECT_FALSE(device->takeInputReport());
    write(*device, 0x02);
    const auto held = device->takeInputReport();
    const auto own = device->takeInputReport();
    ASSERT_TRUE(held && own);
    EXPECT_EQ(held->bytes, SimRig::reply(false, 0x04, 0, {}));
    EXPECT_EQ(own->bytes[2], 0x02);
}

TEST_F(FaultTest, StatusReportsAndWriteErrors) {
    auto device = rig.open(kUsbKeyboard);
    fault(kUsbKeyboard, {"error-report"});
    write(*device, 0x04);
    EXPECT_EQ(device->waitInputReport(1.0)->status, HidStatus::Error);
    fault(kUsbKeyboard, {"timeout-report"});
    write(*device, 0x04);
    EXPECT_EQ(device->waitInputReport(1.0)->status, HidStatus::Timeout);
    fault(kUsbKeyboard, {"write-error"});
    // Here the write itself fails, so write(), which expects success, cannot be used, and no
    // report follows.
    const Bytes f = SimRig::frame(false, 0x04, {});
    EXPECT_EQ(device->setOutputReport(0, std::span(f).subspan(1, 64)), HidStatus::Error);
    EXPECT_FALSE(device->waitInputReport(0.2));
}

TEST_F(FaultTest, KeyInputReportsComeBeforeTheReplyOverBluetooth) {
    auto device = rig.open(kBluetoothKeyboard);
    fault(kBluetoothKeyboard, {"key-input"});
    const Bytes f = SimRig::frame(true, 0x04, {});
    // Over Bluetooth the report ID 0x12 is also the first of the 64 bytes, so the span starts at
    // byte 0, not 1.
    ASSERT_EQ(device->setOutputReport(0x12, std::span(f).subspan(0, 64)), HidStatus::Success);
    for (std::uint8_t id = 1; id <= 5; ++id) {
        const auto report = device->waitInputReport(1.0);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->reportID, id);
        EXPECT_EQ(report->bytes[0], id);
    }
    EXPECT_EQ(device->waitInputReport(1.0)->bytes, SimRig::reply(true, 0x04, 0, {}));
}

TEST_F(FaultTest, UnplugAndReplugAtTheSameLocation) {
    auto device = rig.open(kUsbKeyboard);
    fault(kUsbKeyboard, {"replug", "delay=0.5"});
    write(*device, 0x04);
    // The removal reaches an open interface as an input report with its own status, not as
    // silence.
    const auto gone = device->waitInputReport(1.0);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->status, HidStatus::NoDevice);
    EXPECT_FALSE(device->isPresent());
    EXPECT_EQ(device->setOutputReport(0, Bytes(64, 0)), HidStatus::NoDevice);

    std::shared_ptr<platform::HidInterface> back;
    ASSERT_TRUE(
        kalvero::test::pumpUntil([&] { return (back = rig.device(kUsbKeyboard)) != nullptr; },
                                 kalvero::test::WaitBound{200, std::chrono::seconds(30)}));
    // Replugging gives a new interface object that must be opened again. The old one is still held
    // here, so the two pointers cannot match through reused memory.
    EXPECT_NE(back, device);
    ASSERT_EQ(back->open(platform::HidOpenOption::Seize), HidStatus::Success);
    EXPECT_EQ(SimRig::send(*back, false, 0x01, {0}), SimRig::reply(false, 0x01, 0, {}));
}

TEST_F(FaultTest, FrameLogKeepsBothDirections) {
    auto device = rig.open(kUsbKeyboard);
    SimRig::send(*device, false, 0xC1, {0});
    const auto records = rig.server->device(kUsbKeyboard)->frameLog().records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(records[0].fromHost);
    Bytes sent = SimRig::frame(false, 0xC1, {0});
    EXPECT_EQ(records[0].bytes, sent);  // report ID 0 and frame bytes 1 to 64
    EXPECT_FALSE(records[1].fromHost);
    EXPECT_EQ(records[1].bytes[2], 0xC1);
}

// A device polled for hours keeps only its newest frames, in order.
TEST(FrameLogBound, KeepsTheNewestFrames) {
    FrameLog log;
    for (std::size_t i = 0; i < FrameLog::kLimit + 10; ++i) {
        log.append(i % 2 == 0,
                   {static_cast<std::uint8_t>(i & 0xFF), static_cast<std::uint8_t>(i >> 8)});
    }
    const auto records = log.records();
    ASSERT_EQ(records.size(), FrameLog::kLimit);
    EXPECT_EQ(log.size(), FrameLog::kLimit);
    // Entries 0 to 9 were pushed out, so the oldest left is i = 10: bytes 10 and 0, and an even
    // index, hence from the host.
    EXPECT_EQ(records.front().bytes, (Bytes{10, 0}));
    EXPECT_TRUE(records.front().fromHost);
    const std::size_t last = FrameLog::kLimit + 9;
    EXPECT_EQ(records.back().bytes, (Bytes{static_cast<std::uint8_t>(last & 0xFF),
                                           static_cast<std::uint8_t>(last >> 8)}));
    log.clear();
    EXPECT_EQ(log.size(), 0u);
}

TEST(FaultParse, RefusesUnknownKindsAndOptions) {
    // In order: no words, an unknown kind, a negative delay, a count of zero, a value above the
    // 255 a status byte holds, and an option without an equals sign.
    const std::vector<std::vector<std::string_view>> bad = {{},
                                                            {"explode"},
                                                            {"late-reply", "delay=-1"},
                                                            {"no-reply", "count=0"},
                                                            {"wrong-status", "value=300"},
                                                            {"no-reply", "x"}};
    for (const auto& words : bad) {
        std::string error;
        EXPECT_FALSE(Fault::parse(words, error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace kalvero::devsim::test
