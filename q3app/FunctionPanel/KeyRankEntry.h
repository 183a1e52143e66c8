#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CommonSource/Utility/KeyboardEnums.h"

namespace kalvero {
class KeyboardEntryQ3;
}

namespace kalvero::q3 {

// One row of the key-press ranking: a key's count with its names on the two
// layers of the shown keymap surface. The heat-map panel and the preview build
// their rankings with makeRanking().
class KeyRankEntry {
  public:
    std::uint64_t Count = 0;
    std::int64_t Rank = 0;
    std::string KeyName;
    std::string KeyNameFn;
    std::string CountText;

    // Rank, count and both names equal (the count's text is not compared).
    bool sameRow(const KeyRankEntry& other) const;
    static bool sameRanking(const std::vector<KeyRankEntry>& a, const std::vector<KeyRankEntry>& b);

    // The counted keys of the keyboard's Button keytops, most presses first,
    // equal counts in key-list order sharing a rank (50, 30, 30, 10 rank 1, 2,
    // 2, 4). `total` is the sum of every counter read. Keytops numbered
    // outside 1 to 128 have no counter and are skipped.
    static std::vector<KeyRankEntry> makeRanking(const KeyboardEntryQ3& keyboard,
                                                 KeymapSurface surface, std::uint64_t& total);

    // A count as the user's locale writes whole numbers.
    static std::string countText(std::uint64_t count);
};

}  // namespace kalvero::q3
