// The simulated keyboard's firmware updater, spoken to frame by frame as the
// hub speaks to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "devsim/DeviceSpec.h"
#include "devsim/KeyboardQ3Model.h"
#include "devsim/SimRig.h"
#include "support/QtMainLoop.h"

namespace kalvero::devsim::test {
namespace {

// What must happen gets at least half a minute of real time on a loaded machine.
constexpr std::chrono::seconds kLoadedMachine{30};

constexpr std::int64_t kLocation = 0x01100000;

// Reflected CRC-16, low bit first, with start value 0xFFFF, polynomial 0x8408 and no final
// inversion. Empty input gives 0xFFFF; the single byte 0xFF clears the low half, so eight plain
// shifts turn 0xFF00 into 0x00FF. The updater must compute the same sum, or a good image would be
// refused.
std::uint16_t crc16(const Bytes& bytes) {
    std::uint16_t crc = 0xFFFF;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1U) ? static_cast<std::uint16_t>((crc >> 1) ^ 0x8408U)
                             : static_cast<std::uint16_t>(crc >> 1);
        }
    }
    return crc;
}

// Each test gets one USB keyboard, which drops off the bus during the test. An interface opened
// before a restart is no use after it, so tests go on with the one rebootIntoUpdater() returns.
struct Updater : ::testing::Test {
    SimRig sim{{"keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05"}};

    KeyboardQ3Model& model() {
        KeyboardQ3Model* found = nullptr;
        sim.server->device(kLocation)->withModel(
            [&](DeviceModel& m) { found = &dynamic_cast<KeyboardQ3Model&>(m); });
        return *found;
    }
    // An image for this keyboard ending in its pattern, `version` and the tag.
    Bytes image(std::size_t size, std::array<std::uint8_t, 4> version, const char* tag = "KVFW") {
        Bytes bytes(size);
        for (std::size_t i = 0; i < size; ++i) {
            // 57 * 13 = 741 leaves 229 modulo 256, so neighbouring 57-byte blocks differ and a
            // swapped or repeated one changes the image.
            bytes[i] = static_cast<std::uint8_t>(i * 13);
        }
        const auto& rom = model().workingRom();
        // The trailer overwrites the last 16 bytes, so size must be at least 16: 8 bytes of model
        // data from the start of the ROM, 4 of version, 4 of tag. In a 65536-byte image they start
        // at 65520, 65528 and 65532.
        std::copy_n(rom.begin(), 8, bytes.end() - 16);
        std::copy(version.begin(), version.end(), bytes.end() - 8);
        std::memcpy(&*(bytes.end() - 4), tag, 4);
        return bytes;
    }
    // Pumps the main loop until the server's view matches, or returns false when the bound runs
    // out. It says nothing about the HID side, which rebootIntoUpdater() waits for separately.
    bool waitPresent(bool present, double seconds = 10.0) {
        return kalvero::test::pumpUntil(
            [&] { return (sim.server->device(kLocation) != nullptr) == present; },
            kalvero::test::WaitBound{seconds, kLoadedMachine});
    }
    // Reboots into the updater and opens the keyboard there.
    std::shared_ptr<platform::HidInterface> rebootIntoUpdater() {
        auto device = sim.open(kLocation);
        const Bytes answer = SimRig::send(*device, false, 0xE0, {});
        EXPECT_EQ(answer.at(3), 0) << "the reboot is answered before the keyboard leaves";
        // Away for 2 s, then back in the updater, as the HID side sees it too.
        EXPECT_TRUE(SimRig::awaitRemoval(*device));
        // Only meaningful after the removal has been seen: before that, the keyboard that has yet
        // to leave would satisfy it at once.
        EXPECT_TRUE(waitPresent(true));
        EXPECT_TRUE(kalvero::test::pumpUntil([&] { return sim.device(kLocation) != nullptr; },
                                             kalvero::test::WaitBound{10.0, kLoadedMachine}));
        EXPECT_TRUE(model().isInUpdater());
        return sim.open(kLocation);
    }
    // Builds the data of one 0xE2 frame: the block index, low byte first, then n image bytes, 59
    // in all for a full block. The caller keeps at + n within the image.
    static Bytes block(std::size_t index, const Bytes& image, std::size_t at, std::size_t n) {
        Bytes data = {static_cast<std::uint8_t>(index & 0xFF),
                      static_cast<std::uint8_t>((index >> 8) & 0xFF)};
        data.insert(data.end(), image.begin() + static_cast<long>(at),
                    image.begin() + static_cast<long>(at + n));
        return data;
    }
    // Sends the whole image in 57-byte blocks; false at the first refused block.
    bool sendImage(platform::HidInterface& device, const Bytes& bytes) {
        // The size goes as four bytes and the CRC as two, low byte first. A size of 65536 becomes
        // 0, 0, 1, 0.
        const Bytes start = {static_cast<std::uint8_t>(bytes.size()),
                             static_cast<std::uint8_t>(bytes.size() >> 8),
                             static_cast<std::uint8_t>(bytes.size() >> 16),
                             static_cast<std::uint8_t>(bytes.size() >> 24),
                             static_cast<std::uint8_t>(crc16(bytes)),
                             static_cast<std::uint8_t>(crc16(bytes) >> 8),
                             0,
                             0};
        if (SimRig::send(device, false, 0xE1, start).at(3) != 0) {
            return false;
        }
        // 65536 bytes take 1150 blocks: 1149 full ones cover 65493, and the last carries 43.
        for (std::size_t at = 0, index = 0; at < bytes.size(); at += 57, ++index) {
            const std::size_t n = std::min<std::size_t>(57, bytes.size() - at);
            const Bytes reply = SimRig::send(device, false, 0xE2, block(index, bytes, at, n));
            // An accepted block is answered with status 0 and two data bytes that repeat its
            // index, low byte first; a wrong index counts as a refusal too.
            if (reply.at(3) != 0 || reply.at(5) != 2 || reply.at(6) != (index & 0xFF) ||
                reply.at(7) != ((index >> 8) & 0xFF)) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(Updater, AGoodImageRestartsTheKeyboardWithItsVersion) {
    std::string error;
    ASSERT_TRUE(model().control("firmware-delays", std::vector<std::int64_t>{2000, 2000}, error));
    auto device = rebootIntoUpdater();
    EXPECT_NE(SimRig::send(*device, false, 0x01, {0}).at(3), 0) << "no session in the updater";
    EXPECT_EQ(SimRig::send(*device, false, 0x02, {}).at(5), 8) << "the updater's short form";
    const Bytes bytes = image(65536, {0x00, 0x01, 0x00, 0x07});
    ASSERT_TRUE(sendImage(*device, bytes));
    EXPECT_EQ(SimRig::send(*device, false, 0xE3, {}).at(3), 0);
    ASSERT_TRUE(waitPresent(true));
    // Presence alone proves little, since the updater sits at the same location; leaving updater
    // mode shows that the restart is over.
    EXPECT_TRUE(kalvero::test::pumpUntil([&] { return !model().isInUpdater(); },
                                         kalvero::test::WaitBound{10.0, kLoadedMachine}));
    EXPECT_EQ(model().updater().lastImage(), bytes);
    EXPECT_EQ(model().firmware(), (std::array<std::uint8_t, 4>{0x00, 0x01, 0x00, 0x07}));
}

TEST_F(Updater, ARefusedImageOrBlockLeavesTheKeyboardInItsUpdater) {
    std::string error;
    model().control("firmware-delays", std::vector<std::int64_t>{2000, 2000}, error);
    auto device = rebootIntoUpdater();
    struct Case {
        const char* name;
        Bytes image;
    };
    const std::vector<Case> cases = {
        {"no tag", image(65536, {0, 1, 0, 7}, "XXXX")},
        {"another model",
         [&] {
             Bytes b = image(65536, {0, 1, 0, 7});
             // Spoils the first byte of the model data. sendImage() computes the CRC after this
             // change, so the blocks still pass and the refusal comes only at 0xE3.
             b[b.size() - 16] = 'Z';
             return b;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(sendImage(*device, c.image));
        EXPECT_NE(SimRig::send(*device, false, 0xE3, {}).at(3), 0);
        EXPECT_TRUE(model().isInUpdater());
    }
    // Out of order: block 1 before block 0 is refused; a re-sent block is
    // acknowledged again and stored once.
    const Bytes bytes = image(65536, {0, 1, 0, 8});
    const Bytes start = {0x00,
                         0x00,
                         0x01,
                         0x00,
                         static_cast<std::uint8_t>(crc16(bytes)),
                         static_cast<std::uint8_t>(crc16(bytes) >> 8),
                         0,
                         0};
    ASSERT_EQ(SimRig::send(*device, false, 0xE1, start).at(3), 0);
    EXPECT_NE(SimRig::send(*device, false, 0xE2, block(1, bytes, 57, 57)).at(3), 0);
    EXPECT_EQ(SimRig::send(*device, false, 0xE2, block(0, bytes, 0, 57)).at(3), 0);
    EXPECT_EQ(SimRig::send(*device, false, 0xE2, block(0, bytes, 0, 57)).at(3), 0);
    // Goes on from block 1, which was refused earlier for coming too soon and must now be taken.
    for (std::size_t at = 57, index = 1; at < bytes.size(); at += 57, ++index) {
        const std::size_t n = std::min<std::size_t>(57, bytes.size() - at);
        ASSERT_EQ(SimRig::send(*device, false, 0xE2, block(index, bytes, at, n)).at(3), 0);
    }
    EXPECT_EQ(SimRig::send(*device, false, 0xE3, {}).at(3), 0) << "the image was stored once";
    EXPECT_TRUE(waitPresent(true));
}

TEST_F(Updater, AKeyboardThatNeverComesBackStaysAway) {
    std::string error;
    // Set before the reboot is asked for. The reboot is still answered with status 0 as usual;
    // only the return is missing.
    ASSERT_TRUE(model().control("firmware-return", std::vector<std::int64_t>{0}, error));
    auto device = sim.open(kLocation);
    EXPECT_EQ(SimRig::send(*device, false, 0xE0, {}).at(3), 0);
    EXPECT_TRUE(waitPresent(false));
    // Devices come back in the order their return is due: a second one sent
    // away now for longer than a reboot lasts shows that the keyboard's
    // return would have come by then.
    constexpr std::int64_t kOther = 0x01200000;
    ASSERT_TRUE(sim.server->plug(
        *DeviceSpec::parseLine("keyboard-q3 Q3SB1A1002 0x01200000 usb 01.02", error), error))
        << error;
    ASSERT_TRUE(sim.server->replug(kOther, 1.0));
    ASSERT_TRUE(kalvero::test::pumpUntil([&] { return sim.server->device(kOther) != nullptr; },
                                         kalvero::test::WaitBound{10.0, kLoadedMachine}));
    EXPECT_EQ(sim.server->device(kLocation), nullptr);
}

}  // namespace
}  // namespace kalvero::devsim::test
