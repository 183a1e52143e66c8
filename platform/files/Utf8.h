#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvero::platform {

// UTF-8 checks for text that goes into or comes out of the suite's files.
class Utf8 {
  public:
    Utf8() = delete;

    // Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
    static bool isValid(std::string_view text);
    // The Unicode scalar values of well-formed text; none for anything else.
    static std::optional<std::vector<std::uint32_t>> scalars(std::string_view text);
    // The text with every byte that starts no well-formed sequence replaced
    // by U+FFFD, so that it can be stored in an XML document.
    static std::string repaired(std::string_view text);
};

}  // namespace kalvero::platform
