#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Text as devices store it: one byte per character, bytes 0x80 to 0xFF being
// U+0080 to U+00FF; converted to UTF-8 here, at the device boundary.
namespace kalvero::DeviceText {

// The UTF-8 form of device characters.
std::string toUtf8(std::span<const std::uint8_t> characters);

struct ModelText {
    std::string text;            // UTF-8
    std::size_t characters = 0;  // device characters it was made from
};

// The characters of bytes[offset ... offset + count - 1] up to, not including,
// the first byte below 0x20.
ModelText modelText(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t count);

// Upper-case hexadecimal without leading zeros ("%X") and with two digits ("%02X").
std::string hex(std::uint8_t value);
std::string hex2(std::uint8_t value);

}  // namespace kalvero::DeviceText
