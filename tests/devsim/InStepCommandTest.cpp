// The device-information command, which the host sends to bring a link with
// answers still owed back in step: every simulated device answers it in every
// state, its firmware updater included, and it changes nothing there.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "devsim/KeyboardQ3Model.h"
#include "devsim/OlderFirmwareUpdater.h"
#include "devsim/SimRig.h"
#include "support/QtMainLoop.h"

namespace kalvero::devsim::test {
namespace {

constexpr std::int64_t kKeyboardLocation = 0x01100000;
constexpr std::size_t kBlock = 57;

struct Family {
    const char* name;
    const char* spec;
    // A good image for the device, whose device information is `info`.
    std::function<Bytes(SimulatedDevice& device, const Bytes& info)> image;
};
void PrintTo(const Family& f, std::ostream* os) {
    *os << f.name;
}

Bytes fill(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 13);
    }
    return bytes;
}

// The newer keyboard's image ends in its model page (ROM page 0's first 8
// bytes), a version and a tag.
Bytes newerImage(SimulatedDevice& device, const Bytes&) {
    Bytes bytes = fill(65536);
    const auto trailer = bytes.end() - 16;
    device.withModel([&](DeviceModel& model) {
        std::copy_n(dynamic_cast<KeyboardQ3Model&>(model).workingRom().begin(), 8, trailer);
    });
    const Bytes version{0x00, 0x01, 0x00, 0x09};
    std::copy(version.begin(), version.end(), trailer + 8);
    std::memcpy(&*(trailer + 12), "KVFW", 4);
    return bytes;
}

// The older devices' image names the model at 0xFFF0 and the version at 0xFFF9.
Bytes olderImage(SimulatedDevice&, const Bytes& info) {
    Bytes bytes = fill(65536);
    std::copy_n(info.begin(), 8, bytes.begin() + 0xFFF0);
    const Bytes version{0x20, 0x00, 0x01};
    std::copy(version.begin(), version.end(), bytes.begin() + 0xFFF9);
    return bytes;
}

class InStepCommand : public ::testing::TestWithParam<Family> {
  protected:
    InStepCommand() : sim({GetParam().spec}) {}

    Bytes send(std::uint8_t command, const Bytes& data = {}) {
        return SimRig::send(*device, false, command, data);
    }
    // Asks the device what it is; its answer, which must be the command's.
    Bytes ask(std::uint8_t expectedLength) {
        const Bytes answer = send(0x02);
        EXPECT_EQ(answer.size(), 64u);
        if (answer.size() == 64) {
            EXPECT_EQ(answer[2], 0x02);
            EXPECT_EQ(answer[3], 0) << "status";
            EXPECT_EQ(answer[5], expectedLength);
        }
        return answer;
    }
    // Whether the device's presence, as the server and then the HID side see
    // it, comes to be `present` (bounded).
    bool waitPresent(bool present) {
        const auto seen = [&] {
            return (sim.server->device(kKeyboardLocation) != nullptr) == present &&
                   (sim.device(kKeyboardLocation) != nullptr) == present;
        };
        return kalvero::test::pumpUntil(seen,
                                        kalvero::test::WaitBound{30.0, std::chrono::seconds(30)});
    }
    // The device restarts (into its updater, or with new firmware): it leaves
    // the bus, which the open device is told however short the absence, and
    // comes back at its place, where it is opened again.
    void awaitRestart() {
        ASSERT_TRUE(SimRig::awaitRemoval(*device));
        ASSERT_TRUE(waitPresent(true));
        device = sim.open(kKeyboardLocation);
    }
    // 0xE1 and the blocks of `image`, asking what the device is before the
    // first block and after every 100th. False at the first refusal.
    bool transfer(const Bytes& image, std::uint16_t crc) {
        const Bytes start{static_cast<std::uint8_t>(image.size()),
                          static_cast<std::uint8_t>(image.size() >> 8),
                          static_cast<std::uint8_t>(image.size() >> 16),
                          static_cast<std::uint8_t>(image.size() >> 24),
                          static_cast<std::uint8_t>(crc),
                          static_cast<std::uint8_t>(crc >> 8),
                          0,
                          0};
        if (send(0xE1, start).at(3) != 0) {
            return false;
        }
        for (std::size_t at = 0, index = 0; at < image.size(); at += kBlock, ++index) {
            if (index % 100 == 0) {
                ask(8);
            }
            Bytes block{static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(index >> 8)};
            const auto from = image.begin() + static_cast<std::ptrdiff_t>(at);
            block.insert(block.end(), from,
                         from + static_cast<std::ptrdiff_t>(std::min(kBlock, image.size() - at)));
            if (send(0xE2, block).at(3) != 0) {
                return false;
            }
        }
        return true;
    }

    SimRig sim;
    std::shared_ptr<platform::HidInterface> device = sim.open(kKeyboardLocation);
};

TEST_P(InStepCommand, IsAnsweredInEveryStateAndChangesNothing) {
    const Bytes normal = ask(12);
    const Bytes image = GetParam().image(*sim.server->device(kKeyboardLocation),
                                         Bytes(normal.begin() + 6, normal.end()));
    const std::uint16_t crc = OlderFirmwareUpdater::crc16(image);

    EXPECT_EQ(send(0xE0).at(3), 0);
    awaitRestart();
    ask(8);  // in the updater, before any image
    // A refused image leaves the updater waiting for the next one.
    ASSERT_TRUE(transfer(image, static_cast<std::uint16_t>(crc ^ 0xFFFF)));
    ask(8);
    EXPECT_NE(send(0xE3).at(3), 0);
    ask(8);
    // Asked between the blocks of a good image, it changes nothing of the transfer.
    ASSERT_TRUE(transfer(image, crc));
    ask(8);
    EXPECT_EQ(send(0xE3).at(3), 0) << "the image was taken whole";
    awaitRestart();
    ask(12);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, InStepCommand,
    ::testing::Values(
        Family{"NewerKeyboard", "keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05", newerImage},
        Family{"OlderKeyboard", "keyboard-q2 TX1234AB 0x01100000 usb 12.10", olderImage},
        Family{"Mouse", "mouse KM10A14B 0x01100000 usb 10.14", olderImage}),
    [](const ::testing::TestParamInfo<Family>& info) { return info.param.name; });

}  // namespace
}  // namespace kalvero::devsim::test
