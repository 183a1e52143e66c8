#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvero::layouts {

// One newer keyboard family (families.txt).
struct KeyboardFamily {
    std::string code;  // "Q30", "Q3S", "Q40", "W10", "Y10"
    std::uint32_t productID = 0;
    std::string modelPrefix;  // first three model-number characters of a simulated keyboard
    std::uint8_t featureBits = 0;
    std::string layoutLetters;  // the layouts the family is built in, "CDGHJK"
    std::string displayName;

    // Parses families.txt; on failure returns none and says why in `error`.
    static std::optional<std::vector<KeyboardFamily>> parseList(std::string_view text,
                                                                std::string& error);
};

}  // namespace kalvero::layouts
