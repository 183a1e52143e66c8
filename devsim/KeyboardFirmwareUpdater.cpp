/*
 * Plays the receiving side of a firmware transfer. enter() clears the transfer state and handle()
 * routes each frame by its command: start() fixes the expected size and CRC, block() appends data
 * in index order, and finish() checks the whole image. A good image ends the updater and hands
 * back its version; a bad one is dropped and the updater stays active. An empty size_ means that
 * no image is announced, and blocks are then refused.
 */
#include "devsim/KeyboardFirmwareUpdater.h"

#include <algorithm>
#include <cstring>

#include "devsim/CommandFrame.h"

namespace kalvero::devsim {

namespace {

// Bounds the announced size only: 65536 blocks of 57 bytes, 3735552 bytes, are the most a two-byte
// index can number without repeating.
constexpr std::size_t kBlock = 57;

// CRC-16/MCRF4XX, as the host signs the image.
std::uint16_t crc16(const std::vector<std::uint8_t>& bytes) {
    std::uint16_t crc = 0xFFFF;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            // Bits leave at the low end, so the polynomial 0x1021 appears bit-reversed as 0x8408.
            crc = (crc & 1U) != 0 ? static_cast<std::uint16_t>((crc >> 1) ^ 0x8408U)
                                  : static_cast<std::uint16_t>(crc >> 1);
        }
    }
    return crc;
}

}  // namespace

KeyboardFirmwareUpdater::KeyboardFirmwareUpdater(std::array<std::uint8_t, 8> modelPage)
    : modelPage_(modelPage) {}

void KeyboardFirmwareUpdater::enter() {
    active_ = true;
    size_.reset();
    received_.clear();
    nextIndex_ = 0;
}

KeyboardFirmwareUpdater::Answer KeyboardFirmwareUpdater::handle(
    const CommandFrame& frame, const std::vector<std::uint8_t>& deviceInfo) {
    switch (frame.command) {
        case 0x01:  // the normal firmware does not run: no session
            return Answer{kStatusRefused, {}, std::nullopt};
        case 0x02:  // the updater's short form: model characters only
            return Answer{0, std::vector<std::uint8_t>(deviceInfo.begin(), deviceInfo.begin() + 8),
                          std::nullopt};
        case 0xE1:
            return start(frame);
        case 0xE2:
            return block(frame);
        case 0xE3:
            return finish();
        default:
            return Answer{CommandFrame::kStatusUnknownCommand, {}, std::nullopt};
    }
}

KeyboardFirmwareUpdater::Answer KeyboardFirmwareUpdater::start(const CommandFrame& frame) {
    const std::size_t size = CommandFrame::littleEndian(frame.data, 0, 4);
    // An image of at least kTrailer bytes keeps the later step back from its end inside the
    // buffer. A refused start leaves an earlier transfer as it was.
    if (size < kTrailer || size > 65536 * kBlock) {
        return Answer{CommandFrame::kStatusBadParameter, {}, std::nullopt};
    }
    size_ = size;
    crc_ = static_cast<std::uint16_t>(CommandFrame::littleEndian(frame.data, 4, 2));
    received_.clear();
    received_.reserve(size);
    nextIndex_ = 0;
    return Answer{};
}

KeyboardFirmwareUpdater::Answer KeyboardFirmwareUpdater::block(const CommandFrame& frame) {
    if (!size_ || frame.length < 2 || frame.data.size() < frame.length) {
        return Answer{CommandFrame::kStatusBadParameter, {}, std::nullopt};
    }
    const std::size_t index = CommandFrame::littleEndian(frame.data, 0, 2);
    const std::vector<std::uint8_t> echo = {frame.data[0], frame.data[1]};
    const std::size_t count = frame.length - 2U;
    // A re-sent last block is acknowledged again and stored once.
    if (nextIndex_ > 0 && index == ((nextIndex_ - 1) & 0xFFFF)) {
        return Answer{0, echo, std::nullopt};
    }
    // With nextIndex_ at 3, block 2 counts as a repeat above, block 3 is stored, and 1 or 4 is
    // refused. A refused block changes nothing, so the transfer can go on with the right one.
    if (index != (nextIndex_ & 0xFFFF) || received_.size() + count > *size_) {
        return Answer{kStatusOutOfOrder, echo, std::nullopt};
    }
    received_.insert(received_.end(), frame.data.begin() + 2, frame.data.begin() + 2 + count);
    ++nextIndex_;
    if (static_cast<std::int64_t>(index) == wrongEchoBlock_) {
        const std::size_t next = (index + 1) & 0xFFFF;
        return Answer{
            0,
            {static_cast<std::uint8_t>(next & 0xFF), static_cast<std::uint8_t>(next >> 8)},
            std::nullopt};
    }
    return Answer{0, echo, std::nullopt};
}

bool KeyboardFirmwareUpdater::imageIsGood() const {
    // The size test comes first; it makes sure that the trailer exists before the code below
    // points into it.
    if (!size_ || received_.size() != *size_ || crc16(received_) != crc_) {
        return false;
    }
    // Trailer bytes 0 to 7 hold the model pattern, 8 to 11 the version and 12 to 15 the tag.
    const auto trailer = received_.end() - kTrailer;
    if (!std::equal(trailer + 12, trailer + 16, kTag)) {
        return false;
    }
    for (std::size_t i = 0; i < 7; ++i) {
        // 0x23 is "#" and matches any character, so a pattern starting "Q4#" fits a model page
        // starting "Q4H". The eighth pattern byte is not compared.
        if (trailer[i] != 0x23 && trailer[i] != modelPage_[i]) {
            return false;
        }
    }
    return true;
}

KeyboardFirmwareUpdater::Answer KeyboardFirmwareUpdater::finish() {
    if (!imageIsGood()) {
        // Whatever came is dropped; the next image starts from 0xE1 again.
        size_.reset();
        received_.clear();
        nextIndex_ = 0;
        return Answer{kStatusRefused, {}, std::nullopt};
    }
    const auto trailer = received_.end() - kTrailer;
    std::array<std::uint8_t, 4> version{};
    // The version has to be copied out before received_ is cleared, since the iterator points into
    // it.
    std::copy(trailer + 8, trailer + 12, version.begin());
    lastImage_ = received_;
    active_ = false;
    size_.reset();
    received_.clear();
    return Answer{0, {}, version};
}

}  // namespace kalvero::devsim
