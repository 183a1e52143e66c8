/*
 * Turns a level's text into its ApcLevel by searching a list of lower-case names, after folding
 * only the ASCII letters A to Z.
 */
#include "CommonSource/Utility/KeyboardEnums.h"

#include <array>
#include <string>

namespace kalvero {

ApcLevel apcLevelFromString(std::string_view text) {
    // The order must match the ApcLevel cases from zero, because the index itself is cast:
    // "USER01" is found at 8, ApcLevel::User01.
    static constexpr std::array<std::string_view, 24> names = {
        "none",   "low",    "middle", "high",   "level1", "level2", "level3", "level4",
        "user01", "user02", "user03", "user04", "user05", "user06", "user07", "user08",
        "user09", "user10", "user11", "user12", "user13", "user14", "user15", "user16"};
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == lower) {
            return static_cast<ApcLevel>(i);
        }
    }
    return ApcLevel::None;
}

}  // namespace kalvero
