/*
 * Turns single-byte device characters into UTF-8 and bytes into hexadecimal text. modelText()
 * finds where the printable run ends and passes it to toUtf8().
 */
#include "CommonSource/Device/DeviceText.h"

#include <cstdio>

namespace kalvero::DeviceText {

std::string toUtf8(std::span<const std::uint8_t> characters) {
    std::string text;
    text.reserve(characters.size());
    for (const std::uint8_t c : characters) {
        if (c < 0x80) {
            text.push_back(static_cast<char>(c));
        } else {
            // Two bytes carry the eight bits: 0xE9 becomes 0xC3 0xA9.
            text.push_back(static_cast<char>(0xC0 | (c >> 6)));
            text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return text;
}

ModelText modelText(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t count) {
    std::size_t end = offset;
    while (end < bytes.size() && end < offset + count && bytes[end] >= 0x20) {
        ++end;
    }
    // Also catches an offset past the end, which subspan() must not get.
    if (offset >= end) {
        return {};
    }
    // The count is in device characters, as the UTF-8 text may be longer.
    return {toUtf8(bytes.subspan(offset, end - offset)), end - offset};
}

std::string hex(std::uint8_t value) {
    char text[3];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

std::string hex2(std::uint8_t value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

}  // namespace kalvero::DeviceText
