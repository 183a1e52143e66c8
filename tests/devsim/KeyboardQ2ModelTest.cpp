/*
 * Checks the keyboard-q2 model at two levels: device lines are parsed or refused with a reason,
 * and raw frames are sent over the HID interface to see what the model answers. It covers silence
 * for frames off the protocol, per-key data split over several packets, and refusals in updater
 * mode. A frame that gets no reply is judged by the note the device leaves in its frame log.
 */
#include <gtest/gtest.h>

#include "devsim/KeyboardQ2Model.h"
#include "devsim/SimRig.h"

namespace kalvero::devsim::test {
namespace {

constexpr std::int64_t kLocation = 0x01400000;

TEST(KeyboardQ2Spec, MalformedLinesAreRefusedWithTheReason) {
    // Each line departs from the accepted one below in a single point, so the refusal can be tied
    // to it. Product 0x10000, for one, is the first value that no longer fits in 16 bits.
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"keyboard-q2 TX1234A 0x01400000 usb 12.10", "must be 8 characters"},
        {"keyboard-q2 TX1234ABC 0x01400000 usb 12.10", "must be 8 characters"},
        {"keyboard-q2 TX1234AB 0x01400000 bluetooth 12.10", "usb only"},
        {"keyboard-q2 TX1234AB 0 usb 12.10", "location"},
        {"keyboard-q2 TX1234AB 0x01400000 usb 1210", "firmware"},
        {"keyboard-q2 TX1234AB 0x01400000 usb 12.10 product=0x10000", "product"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(DeviceSpec::parseLine(c.line, error)) << c.line;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << ": " << error;
    }
    std::string error;
    const auto spec = DeviceSpec::parseLine("keyboard-q2 TX1234AB 0x01400000 usb 12.10", error);
    ASSERT_TRUE(spec) << error;
    EXPECT_EQ(spec->kind, "keyboard-q2");
}

class KeyboardQ2Frames : public ::testing::Test {
  protected:
    // The flag goes into byte 4 after the frame is built. An empty result means that no report
    // came within a second, which the tests read as no answer.
    Bytes send(std::uint8_t command, std::uint8_t flag, const Bytes& data, int length = -1) {
        Bytes f = SimRig::frame(false, command, data, length);
        f[4] = flag;
        EXPECT_EQ(device->setOutputReport(0, std::span(f).subspan(1, 64)),
                  platform::HidStatus::Success);
        const auto reply = device->waitInputReport(1.0);
        return reply ? reply->bytes : Bytes();
    }
    // Collects further packets of a reply whose first one send() has taken. A missing packet
    // leaves an empty entry, so the result has count entries either way.
    std::vector<Bytes> replies(std::size_t count) {
        std::vector<Bytes> all;
        for (std::size_t i = 0; i < count; ++i) {
            const auto reply = device->waitInputReport(1.0);
            all.push_back(reply ? reply->bytes : Bytes());
        }
        return all;
    }
    std::string lastNote() {
        return sim.server->device(kLocation)->frameLog().records().back().note;
    }

    SimRig sim{{"keyboard-q2 TX1234AB 0x01400000 usb 12.10"}};
    std::shared_ptr<platform::HidInterface> device = sim.open(kLocation);
};

TEST_F(KeyboardQ2Frames, FramesOffTheProtocolGetNoAnswer) {
    // A single-packet command with a packet flag, an unknown command, a length
    // the command does not take.
    const struct {
        std::uint8_t command;
        std::uint8_t flag;
        Bytes data;
        const char* note;
    } cases[] = {{0x22, 0x41, {}, "flag 0x41"},
                 {0x30, 0x00, {0, 0, 0, 0}, "unknown command 0x30"},
                 {0x20, 0x00, {1, 1}, "length byte 2"},
                 {0x21, 0x00, Bytes(59, 1), "flag 0x00"}};
    for (const auto& c : cases) {
        EXPECT_TRUE(send(c.command, c.flag, c.data).empty()) << c.note;
        EXPECT_NE(lastNote().find(c.note), std::string::npos) << lastNote();
    }
}

TEST_F(KeyboardQ2Frames, PerKeyTransfersKeepTheirOrder) {
    // Bytes past the stated length are stale; the keyboard ignores them.
    Bytes first(59, 1);
    EXPECT_EQ(send(0x21, 0x41, first), SimRig::reply(false, 0x21, 0, {}));
    Bytes second(59, 2);
    EXPECT_EQ(send(0x21, 0x82, second), SimRig::reply(false, 0x21, 0, {}));
    // The stated length is 10, so the 49 sevens after the zeros must not reach any key.
    Bytes third(59, 7);
    std::fill_n(third.begin(), 10, 0);
    EXPECT_EQ(send(0x21, 0xC3, third, 10), SimRig::reply(false, 0x21, 0, {}));

    // Writes carry 59 + 59 + 10 = 128 keys but answers 58 + 58 + 12, so the packet borders differ:
    // key 59, the first of the second write, is the second key of the second answer.
    send(0x22, 0x00, {}).swap(first);
    const auto rest = replies(2);
    const Bytes flags{first[4], rest[0][4], rest[1][4]};
    EXPECT_EQ(flags, (Bytes{0x41, 0x82, 0xC3}));
    EXPECT_EQ(first[5], 58);
    EXPECT_EQ(rest[1][5], 12);
    EXPECT_EQ(first[6], 1);         // key 0
    EXPECT_EQ(rest[0][6 + 1], 2);   // key 59
    EXPECT_EQ(rest[1][6 + 2], 0);   // key 118
    EXPECT_EQ(rest[1][6 + 11], 0);  // key 127

    // A packet out of order breaks the transfer and changes nothing.
    EXPECT_EQ(send(0x80, 0x82, Bytes(59, 1))[3], CommandFrame::kStatusBadParameter);
    EXPECT_EQ(send(0x80, 0x41, Bytes(59, 1))[3], 0);
    // The second packet is missing, so the transfer fails, and the ones already accepted in the
    // first must not show up in the settings below.
    EXPECT_EQ(send(0x80, 0xC3, Bytes(10, 1))[3], CommandFrame::kStatusBadParameter);
    sim.server->device(kLocation)->withModel([](DeviceModel& model) {
        EXPECT_EQ(dynamic_cast<KeyboardQ2Model&>(model).settings().locks[0], 0);
    });
}

TEST_F(KeyboardQ2Frames, UpdaterRefusesTheStart) {
    std::string error;
    const std::int64_t on[] = {1};
    ASSERT_TRUE(sim.server->device(kLocation)->control("updater", on, error)) << error;
    // In updater mode a start with 0 is refused while 1 is still accepted.
    EXPECT_EQ(send(0x01, 0, {0})[3], CommandFrame::kStatusBadParameter);
    EXPECT_EQ(send(0x01, 0, {1})[3], 0);
    const std::int64_t bad[] = {4};
    EXPECT_FALSE(sim.server->device(kLocation)->control("info-layout", bad, error));
    EXPECT_FALSE(sim.server->device(kLocation)->control("rainbow", bad, error));
    EXPECT_NE(error.find("rainbow"), std::string::npos);
}

}  // namespace
}  // namespace kalvero::devsim::test
