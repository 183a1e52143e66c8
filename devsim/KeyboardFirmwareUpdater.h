#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kalvero::devsim {

struct CommandFrame;

// The updater a newer keyboard reboots into (command 0xE0): it takes an
// image announced by 0xE1 (size, CRC-16), sent in 0xE2 blocks strictly in
// order, and checked at 0xE3. A good image ends in the keyboard's model
// pattern, four firmware-version bytes and the tag "KVFW"; the keyboard then
// restarts with that version. A bad one is refused and the keyboard stays in
// its updater, as it does after a transfer cut short, until a good one comes.
class KeyboardFirmwareUpdater {
  public:
    static constexpr std::size_t kTrailer = 16;
    static constexpr const char* kTag = "KVFW";
    // Error statuses of the updater.
    static constexpr std::uint8_t kStatusRefused = 0x03;
    static constexpr std::uint8_t kStatusOutOfOrder = 0x04;

    struct Answer {
        std::uint8_t status = 0;
        std::vector<std::uint8_t> data;
        // The new firmware, when this answer ends a good transfer.
        std::optional<std::array<std::uint8_t, 4>> installed;
    };

    // `modelPage`: the keyboard's six model characters and two model bytes.
    explicit KeyboardFirmwareUpdater(std::array<std::uint8_t, 8> modelPage);

    bool isActive() const { return active_; }
    void enter();
    // One frame while the updater runs (0x01, 0x02, 0xE1, 0xE2, 0xE3);
    // `deviceInfo` is the normal 12-byte answer to 0x02.
    Answer handle(const CommandFrame& frame, const std::vector<std::uint8_t>& deviceInfo);

    // For tests: the last image taken whole.
    const std::vector<std::uint8_t>& lastImage() const { return lastImage_; }
    // For tests: the block of this index (-1: none) is stored but answered
    // with the next index.
    void setWrongEchoBlock(std::int64_t index) { wrongEchoBlock_ = index; }

  private:
    Answer start(const CommandFrame& frame);
    Answer block(const CommandFrame& frame);
    Answer finish();
    bool imageIsGood() const;

    const std::array<std::uint8_t, 8> modelPage_;
    bool active_ = false;
    std::optional<std::size_t> size_;
    std::uint16_t crc_ = 0;
    std::vector<std::uint8_t> received_;
    std::size_t nextIndex_ = 0;
    std::vector<std::uint8_t> lastImage_;
    std::int64_t wrongEchoBlock_ = -1;
};

}  // namespace kalvero::devsim
