/*
 * Converts firmware text to bytes and packs identity data into a fixed 12-byte block.
 */
#include "devsim/DeviceIdentity.h"

#include <algorithm>

namespace kalvero::devsim {

std::optional<std::array<std::uint8_t, 4>> DeviceIdentity::parseFirmware(std::string_view text) {
    if (text.size() != 5 || text[2] != '.') {
        return std::nullopt;
    }
    std::array<std::uint8_t, 4> bytes{};
    const char digits[4] = {text[0], text[1], text[3], text[4]};
    // Each digit becomes a byte of its own, in either case: "1A.0f" gives 01 0A 00 0F.
    for (int i = 0; i < 4; ++i) {
        const char c = digits[i];
        if (c >= '0' && c <= '9') {
            bytes[i] = static_cast<std::uint8_t>(c - '0');
        } else if (c >= 'A' && c <= 'F') {
            bytes[i] = static_cast<std::uint8_t>(c - 'A' + 10);
        } else if (c >= 'a' && c <= 'f') {
            bytes[i] = static_cast<std::uint8_t>(c - 'a' + 10);
        } else {
            return std::nullopt;
        }
    }
    return bytes;
}

std::vector<std::uint8_t> DeviceIdentity::deviceInfo() const {
    std::vector<std::uint8_t> data(12, 0);
    // Characters past the eighth are left out, so the firmware keeps its place at bytes 8 to 11
    // whatever the model's length.
    std::copy_n(modelNumber.begin(), std::min<std::size_t>(modelNumber.size(), 8), data.begin());
    std::copy(firmware.begin(), firmware.end(), data.begin() + 8);
    return data;
}

}  // namespace kalvero::devsim
