#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hid/HidTypes.h"

namespace kalvero::platform {

// The text forms shared by the simulator backend and kalvero-devsim: one line
// per message, words separated by single spaces, bytes as lower-case
// hexadecimal without separators ("-" for none). devsim/README.md describes the
// messages.
class SimProtocol {
  public:
    static constexpr int kVersion = 1;

    static std::string toHex(std::span<const std::uint8_t> bytes);
    // Accepts "-" for no bytes; nothing on odd length or a non-hex character.
    static std::optional<std::vector<std::uint8_t>> fromHex(std::string_view text);

    // Splits at spaces into at most `maxWords` words; the last word takes the
    // rest of the line (so a product name may hold spaces).
    static std::vector<std::string_view> split(std::string_view line, std::size_t maxWords);
    // A whole decimal or 0x-prefixed hexadecimal number, nothing otherwise.
    static std::optional<std::int64_t> parseNumber(std::string_view text);

    // The words after "ADDED": handle, location, vendor, product, transport,
    // report sizes, numbered flag, usages and product name.
    static std::string describeDevice(std::int64_t handle, const HidDeviceProperties& device);
    static bool parseDevice(std::string_view words, std::int64_t& handle,
                            HidDeviceProperties& device);
};

}  // namespace kalvero::platform
