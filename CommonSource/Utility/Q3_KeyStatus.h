#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace kalvero {

// The live state of one key, decoded from its 24-byte key-status block.
struct Q3_KeyStatus {
    static constexpr std::size_t kBlockSize = 24;

    std::uint64_t status = 0;
    std::uint64_t is_lock = 0;
    std::uint16_t RawData = 0;
    std::uint16_t Minimum = 0;
    std::uint16_t Maximum = 0;
    std::array<std::uint16_t, 8> Thresh{};

    // Decodes a block (big-endian words); a block shorter than 24 bytes gives
    // the zero record.
    static Q3_KeyStatus fromBlock(std::span<const std::uint8_t> block);
};

}  // namespace kalvero
