#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "devsim/CommandFrame.h"
#include "devsim/DeviceIdentity.h"
#include "devsim/DeviceModel.h"

namespace kalvero::devsim {

// The firmware updater of the older keyboards and the mouse. 0xE0 restarts
// the device into the updater (it leaves the bus and returns at its place
// after `updaterRestart` s; there it refuses the start command and reports
// its identity in the length-8 layout); 0xE1 announces the image's length
// and CRC-16 (4 bytes each, low byte first); 0xE2 carries a block index (2
// bytes) and up to 57 image bytes and is echoed with the index; 0xE3 ends:
// refused unless length and CRC match, else the device restarts after
// `firmwareRestart` s with the model number (image offset 0xFFF0) and
// firmware bytes 1–3 (0xFFF9) the image names.
class OlderFirmwareUpdater {
  public:
    struct Answer {
        std::uint8_t status = 0;
        std::vector<std::uint8_t> data;
    };

    OlderFirmwareUpdater(double updaterRestart, double firmwareRestart);

    static bool isUpdateCommand(std::uint8_t command) { return command >= 0xE0 && command <= 0xE3; }

    // Whether the device runs its updater.
    bool isActive() const { return active_; }
    // One of 0xE0 to 0xE3, `data` cut to the frame's stated length. A good
    // 0xE3 writes the image's model and version into `identity`.
    Answer handle(const CommandFrame& frame, const std::vector<std::uint8_t>& data,
                  DeviceIdentity& identity);
    // The restart the last frame asked for, once.
    std::optional<double> takeRestart();
    // Leaving the bus for good, once asked by the last frame.
    std::optional<DeviceModel::PlugRequest> takePlugRequest();

    // "updater <0|1>" (puts the device in its updater or takes it out),
    // "firmware-restart <ms>" (how long the device is away after taking an
    // image, 0 to 600000),
    // "wrong-echo-block <index>" (that block is answered with the next index;
    // -1: none) and "vanish-at-block <index>" (the device answers that block
    // and leaves the bus for good; -1: never). False with the reason when the name is another or
    // the arguments are wrong; `known` tells which.
    bool control(std::string_view name, std::span<const std::int64_t> arguments, std::string& error,
                 bool& known);

    // The length-8 layout of the device information: four model bytes, then
    // the four firmware bytes, out of the 12 bytes of the standard reply.
    static std::vector<std::uint8_t> shortDeviceInfo(const std::vector<std::uint8_t>& info);
    // CRC-16 with the reflected polynomial 0x8408, starting at 0xFFFF: what
    // the host announces with the image.
    static std::uint16_t crc16(const std::vector<std::uint8_t>& bytes);

  private:
    // An image being received: what 0xE1 announced and the blocks so far.
    struct ImageTransfer {
        std::uint32_t length = 0;
        std::uint32_t crc = 0;
        std::uint16_t nextBlock = 0;
        std::vector<std::uint8_t> image;
    };

    Answer block(const std::vector<std::uint8_t>& data);
    bool install(DeviceIdentity& identity);

    const double updaterRestart_;
    double firmwareRestart_;
    bool active_ = false;
    ImageTransfer transfer_;
    std::int64_t wrongEchoBlock_ = -1;
    std::int64_t vanishBlock_ = -1;
    std::optional<double> restart_;
    std::optional<DeviceModel::PlugRequest> plugRequest_;
};

}  // namespace kalvero::devsim
