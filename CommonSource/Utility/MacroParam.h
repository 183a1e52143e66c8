#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kalvero {

// One keyboard macro: its name (the keyboard stores at most 16 ASCII
// characters), its 16-bit event words (48 on the keyboard, zero after the last
// event) and the number of the macro chained after it.
class MacroParam {
  public:
    std::string name;
    std::vector<std::uint16_t> macroArray;
    std::int64_t nextMacro = 0;
    std::int64_t maxEventCount = 0;
};

}  // namespace kalvero
