#pragma once

#include <cstdint>
#include <string>

namespace kalvero::q3 {

// One row of the remap panel's code lists. The same object is held by the
// panel's master list and by the list table that shows it.
class ListItemEntry {
  public:
    // The key code's KeyType as its number; 8 (OTHER) for a user preset.
    std::int64_t type = 0;
    // What the list and the drag image show.
    std::string keyButtonName;
    // The 16-bit key code in decimal without leading zeros; empty when the row
    // carries no code. A drag of the row carries exactly these characters.
    std::string usage;
};

}  // namespace kalvero::q3
