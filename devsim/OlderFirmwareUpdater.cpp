/*
 * Keeps the device's side of an image transfer as a small state machine: handle() dispatches a
 * command, block() appends data in strict order to transfer_, and install() accepts the result
 * only as a whole. Nothing here restarts or unplugs the device. The wish is left in restart_ or
 * plugRequest_, which the owner collects with the take functions after a frame. control() changes
 * the same state between frames to provoke special cases. There is no lock, so calls must not
 * overlap.
 */
#include "devsim/OlderFirmwareUpdater.h"

#include <algorithm>
#include <utility>

namespace kalvero::devsim {
namespace {

// Where a firmware image names the model it is for and its version.
constexpr std::size_t kModelAt = 0xFFF0;
constexpr std::size_t kModelSize = 8;
constexpr std::size_t kVersionAt = 0xFFF9;

}  // namespace

OlderFirmwareUpdater::OlderFirmwareUpdater(double updaterRestart, double firmwareRestart)
    : updaterRestart_(updaterRestart), firmwareRestart_(firmwareRestart) {}

// Works bit by bit, lowest bit first, with no final inversion; empty input gives 0xFFFF. For the
// single byte 0xFF, 0xFFFF becomes 0xFF00, whose eight low bits are zero, so eight plain shifts
// give 0x00FF.
std::uint16_t OlderFirmwareUpdater::crc16(const std::vector<std::uint8_t>& bytes) {
    std::uint16_t crc = 0xFFFF;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) != 0 ? static_cast<std::uint16_t>((crc >> 1) ^ 0x8408)
                                 : static_cast<std::uint16_t>(crc >> 1);
        }
    }
    return crc;
}

std::vector<std::uint8_t> OlderFirmwareUpdater::shortDeviceInfo(
    const std::vector<std::uint8_t>& info) {
    // Bytes 4 to 7 are what the updater leaves out of its identity.
    std::vector<std::uint8_t> data = info;
    // The 12-byte reply becomes 8 bytes: 0 to 3, then 8 to 11. Input under 8 bytes is returned
    // unchanged.
    if (data.size() >= 8) {
        data.erase(data.begin() + 4, data.begin() + 8);
    }
    return data;
}

OlderFirmwareUpdater::Answer OlderFirmwareUpdater::handle(const CommandFrame& frame,
                                                          const std::vector<std::uint8_t>& data,
                                                          DeviceIdentity& identity) {
    switch (frame.command) {
        case 0xE1:
            // A new announcement drops whatever an earlier, unfinished transfer had collected and
            // expects block 0 again.
            transfer_ = ImageTransfer{CommandFrame::littleEndian(data, 0, 4),
                                      CommandFrame::littleEndian(data, 4, 4),
                                      0,
                                      {}};
            return {};
        case 0xE2:
            return block(data);
        case 0xE3:
            return Answer{install(identity) ? std::uint8_t{0} : CommandFrame::kStatusBadParameter,
                          {}};
        default:  // 0xE0
            // A repeated 0xE0 while already active is answered with status 0 but asks for no
            // second restart.
            if (!active_) {
                active_ = true;
                restart_ = updaterRestart_;
            }
            return {};
    }
}

OlderFirmwareUpdater::Answer OlderFirmwareUpdater::block(const std::vector<std::uint8_t>& data) {
    const auto index = static_cast<std::uint16_t>(CommandFrame::littleEndian(data, 0, 2));
    // The index is 0 to 65535 after the cast, so the value -1 in vanishBlock_ or wrongEchoBlock_
    // can't match a block. A match clears the setting, and the block is still processed and
    // answered below.
    if (index == vanishBlock_) {
        plugRequest_ = DeviceModel::PlugRequest{-1};
        vanishBlock_ = -1;
    }
    // Tested before the order check, so it applies to whichever block is expected. The bytes are
    // not stored and nextBlock stays put. Block 5 is answered with 06 00, and block 0xFFFF wraps
    // to 00 00. The setting stays on, so sending the block again gets the same wrong echo.
    if (index == wrongEchoBlock_) {
        const auto next = static_cast<std::uint16_t>(index + 1);
        return Answer{0, {static_cast<std::uint8_t>(next), static_cast<std::uint8_t>(next >> 8)}};
    }
    const std::vector<std::uint8_t> echo(data.begin(), data.begin() + 2);
    // A repeated or skipped block is refused with its own index echoed, and the image stays as it
    // was, so the host can still go on with the expected block.
    if (index != transfer_.nextBlock) {
        return Answer{CommandFrame::kStatusBadParameter, echo};
    }
    transfer_.image.insert(transfer_.image.end(), data.begin() + 2, data.end());
    ++transfer_.nextBlock;
    return Answer{0, echo};
}

bool OlderFirmwareUpdater::install(DeviceIdentity& identity) {
    const std::vector<std::uint8_t>& image = transfer_.image;
    // The last byte read below is at 0xFFFB, so the image needs at least 0xFFFC (65532) bytes;
    // this also covers the model number, which ends at 0xFFF7. The announced CRC is 32 bits wide
    // and compared whole, so its upper two bytes must be zero. On refusal identity, transfer_ and
    // active_ are unchanged.
    if (image.size() != transfer_.length || image.size() < kVersionAt + 3 ||
        crc16(image) != transfer_.crc) {
        return false;
    }
    identity.modelNumber.assign(image.begin() + kModelAt, image.begin() + kModelAt + kModelSize);
    // Fills firmware bytes 1 to 3 from 0xFFF9 to 0xFFFB; byte 0 keeps its value whatever the image
    // says.
    std::copy_n(image.begin() + kVersionAt, 3, identity.firmware.begin() + 1);
    transfer_ = ImageTransfer{};
    active_ = false;
    restart_ = firmwareRestart_;
    return true;
}

std::optional<double> OlderFirmwareUpdater::takeRestart() {
    // Reading also clears the request, so one restart is not carried out twice.
    return std::exchange(restart_, std::nullopt);
}

std::optional<DeviceModel::PlugRequest> OlderFirmwareUpdater::takePlugRequest() {
    return std::exchange(plugRequest_, std::nullopt);
}

bool OlderFirmwareUpdater::control(std::string_view name, std::span<const std::int64_t> arguments,
                                   std::string& error, bool& known) {
    known = true;
    if (name == "updater") {
        if (arguments.size() != 1 || arguments[0] < 0 || arguments[0] > 1) {
            error = "updater takes one number from 0 to 1";
            return false;
        }
        // Only flips the state: unlike 0xE0 it requests no restart, and it leaves a transfer in
        // progress alone.
        active_ = arguments[0] == 1;
        return true;
    }
    if (name == "firmware-restart") {
        if (arguments.size() != 1 || arguments[0] < 0 || arguments[0] > 600000) {
            error = "firmware-restart takes milliseconds from 0 to 600000";
            return false;
        }
        // 1500 becomes 1.5 s. It counts from the next accepted image; a restart already waiting in
        // restart_ keeps its time.
        firmwareRestart_ = static_cast<double>(arguments[0]) / 1000.0;
        return true;
    }
    std::int64_t* block = name == "wrong-echo-block"  ? &wrongEchoBlock_
                          : name == "vanish-at-block" ? &vanishBlock_
                                                      : nullptr;
    // For a foreign name the result is false with `error` untouched and `known` false, so the
    // caller can tell it from a wrong argument.
    known = block != nullptr;
    if (block == nullptr) {
        return false;
    }
    if (arguments.size() != 1 || arguments[0] < -1 || arguments[0] > 0xFFFF) {
        error = std::string(name) + " takes a block index (-1: none)";
        return false;
    }
    *block = arguments[0];
    return true;
}

}  // namespace kalvero::devsim
