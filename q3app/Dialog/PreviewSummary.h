#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kalvero {

class KeyboardEntryQ3;

// What the preview sums up under the keyboard picture: the keys per APC level
// with their shares, and the eleven rows of the key-press ranking.
class PreviewSummary {
  public:
    struct ApcCounts {
        std::array<int, 4> levels{};  // Level1 to Level4
        int total = 0;                // every Button key
        // The share of a level in whole percent, half away from zero; 0
        // without keys.
        int percent(int level) const;
    };

    // Each Button key counts toward the total and, at Level1 to Level4, toward
    // its level: its own first or second level with Separate1 or Separate2,
    // the keyboard-wide level with any other APC function.
    static ApcCounts apcCounts(const KeyboardEntryQ3& keyboard);

    struct RankRow {
        std::string rank, key, fn, strokes;
        bool shown() const { return !rank.empty(); }
    };
    static constexpr std::size_t kRows = 11;

    // Rows 1 to 11 from a ranking list (count descending, ties sharing a
    // rank). A row shows its entry when it counts something and ranks 10 or
    // better, so row 11 shows a key only when it ties with row 10. Entry has
    // Count, Rank, KeyName, KeyNameFn and CountText.
    template <class Entry>
    static std::array<RankRow, kRows> rankingRows(const std::vector<Entry>& list) {
        std::array<RankRow, kRows> rows{};
        for (std::size_t i = 0; i < kRows && i < list.size(); ++i) {
            const Entry& entry = list[i];
            if (entry.Count != 0 && entry.Rank <= 10) {
                rows[i] = {std::to_string(entry.Rank), entry.KeyName, entry.KeyNameFn,
                           entry.CountText};
            }
        }
        return rows;
    }
};

}  // namespace kalvero
