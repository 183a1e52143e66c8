/*
 * Decodes a raw key-status block into a record by fixed byte offsets, after one length check that
 * covers every later read.
 */
#include "CommonSource/Utility/Q3_KeyStatus.h"

namespace kalvero {
namespace {
std::uint16_t wordAt(std::span<const std::uint8_t> block, std::size_t offset) {
    // High byte first: 0x12 followed by 0x34 gives 0x1234.
    return static_cast<std::uint16_t>((block[offset] << 8) | block[offset + 1]);
}
}  // namespace

Q3_KeyStatus Q3_KeyStatus::fromBlock(std::span<const std::uint8_t> block) {
    Q3_KeyStatus result;
    if (block.size() < kBlockSize) {
        return result;
    }
    result.status = block[0];
    result.is_lock = block[1];
    result.RawData = wordAt(block, 2);
    result.Minimum = wordAt(block, 4);
    result.Maximum = wordAt(block, 6);
    for (std::size_t i = 0; i < result.Thresh.size(); ++i) {
        // The eight words start at bytes 8, 10 and so on to 22, so the last one ends with the
        // block.
        result.Thresh[i] = wordAt(block, 8 + 2 * i);
    }
    return result;
}

}  // namespace kalvero
