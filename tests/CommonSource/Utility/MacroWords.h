#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "CommonSource/Utility/MacroParam.h"

namespace kalvero::test {

// Macro words written as text: "A+" press, "A-" release (keys A to Z are
// usages 4 to 29), "#+x"/"#-x" a consumer key of usage 0xC000 + x (hex),
// "250ms" and "2s" delays.
inline std::vector<std::uint16_t> words(const std::string& text) {
    std::vector<std::uint16_t> list;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        if (token.ends_with("ms")) {
            list.push_back(static_cast<std::uint16_t>(0xA000 | std::stoi(token)));
        } else if (token.ends_with("s")) {
            list.push_back(static_cast<std::uint16_t>(0xA400 | std::stoi(token)));
        } else if (token[0] == '#') {
            const auto data = static_cast<std::uint16_t>(std::stoi(token.substr(2), nullptr, 16));
            list.push_back(static_cast<std::uint16_t>((token[1] == '+' ? 0xC000 : 0xD000) | data));
        } else {
            const auto usage = static_cast<std::uint16_t>(token[0] - 'A' + 4);
            list.push_back(static_cast<std::uint16_t>((token[1] == '+' ? 0x0000 : 0x2000) | usage));
        }
    }
    return list;
}

// A macro of `slotCount` words holding the events of `text`.
inline MacroParam macro(const std::string& text, int slotCount = 48) {
    MacroParam m;
    m.maxEventCount = 48;
    m.macroArray = words(text);
    m.macroArray.resize(static_cast<std::size_t>(slotCount), 0);
    return m;
}

inline std::vector<std::uint16_t> events(const MacroParam& m) {
    return {m.macroArray.begin(), m.macroArray.begin() + m.getEventRecordsCount()};
}

}  // namespace kalvero::test
