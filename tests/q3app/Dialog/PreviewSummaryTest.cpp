/*
 * Checks the figures the preview shows about a keyboard: how many keys have each of four APC
 * levels, with their percentages, and the rows of the key ranking. The level test runs a table of
 * small keyboards, where the function decides whether a key's first level, its second level or the
 * keyboard's own level counts. The ranking tests feed lists of different lengths and look at the
 * fixed set of eleven rows that comes back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "q3app/Dialog/PreviewSummary.h"

namespace kalvero {
namespace {

// Fills the levels of the first two sets and leaves the other two at None. The first is what
// Separate1 counts and the second what Separate2 counts.
KeytopEntryQ3 key(ApcLevel first, ApcLevel second = ApcLevel::None,
                  KeytopEntryType type = KeytopEntryType::Button) {
    KeytopEntryQ3 entry;
    entry.type = type;
    entry.apcLevel = {first, second, ApcLevel::None, ApcLevel::None};
    return entry;
}

TEST(PreviewSummary, ApcCountsPerLevelAndRoundedShares) {
    using L = ApcLevel;
    const struct {
        const char* what;
        FunctionItem function;
        ApcLevel keyboardLevel;
        std::vector<KeytopEntryQ3> keys;
        // Index 0 is Level1 and index 3 is Level4. Keys at User, Low, Middle, High or None add to
        // no slot.
        std::array<int, 4> counts;
        // Shares are of all keys, including those outside the four levels: one Level4 key among
        // eight is 12.5, rounded up to 13. Because each share is rounded by itself, three times 33
        // need not add up to 100.
        std::array<int, 4> percents;
    } cases[] = {
        {"one key in each of three levels",
         FunctionItem::Separate1,
         L::None,
         {key(L::Level1), key(L::Level2), key(L::Level3)},
         {1, 1, 1, 0},
         {33, 33, 33, 0}},
        {"one of eight: 12.5 shows as 13",
         FunctionItem::Separate1,
         L::None,
         {key(L::Level4), key(L::User01), key(L::User16), key(L::Low), key(L::Middle), key(L::High),
          key(L::None), key(L::User05)},
         {0, 0, 0, 1},
         {0, 0, 0, 13}},
        {"second set",
         FunctionItem::Separate2,
         L::None,
         {key(L::Level1, L::Level2), key(L::Level1, L::Level2)},
         {0, 2, 0, 0},
         {0, 100, 0, 0}},
        {"keyboard-wide level for any other function",
         FunctionItem::Collective,
         L::Level3,
         {key(L::Level1), key(L::Level2)},
         {0, 0, 2, 0},
         {0, 0, 100, 0}},
        {"indicator LEDs are no keys",
         FunctionItem::Separate1,
         L::None,
         {key(L::Level1), key(L::Level1, L::None, KeytopEntryType::LedIndicator)},
         {1, 0, 0, 0},
         {100, 0, 0, 0}},
        {"no keys", FunctionItem::Separate1, L::Level1, {}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // In the Collective case both keys count as Level3 although their own levels are 1 and 2.
        // With an empty key list the shares must be 0, without dividing by the number of keys.
        KeyboardEntryQ3 keyboard;
        keyboard.apcFunction = c.function;
        keyboard.apcLevel = c.keyboardLevel;
        keyboard.keytopList = c.keys;
        const auto counts = PreviewSummary::apcCounts(keyboard);
        EXPECT_EQ(counts.levels, c.counts) << c.what;
        for (int level = 0; level < 4; ++level) {
            EXPECT_EQ(counts.percent(level), c.percents[level]) << c.what << " level " << level;
        }
    }
}

struct Entry {
    std::uint64_t Count;
    std::int64_t Rank;
    std::string KeyName;
    std::string KeyNameFn;
    std::string CountText;
};

// Keeps only the rank column. Unused rows come back as empty strings, so an empty list still gives
// eleven entries.
std::vector<std::string> shownRanks(const std::vector<Entry>& list) {
    std::vector<std::string> ranks;
    for (const auto& row : PreviewSummary::rankingRows(list)) {
        ranks.push_back(row.rank);
    }
    return ranks;
}

TEST(PreviewSummary, RankingRowsShowTiesAndRowElevenOnlyForATieWithRowTen) {
    EXPECT_EQ(shownRanks({}), std::vector<std::string>(11));
    EXPECT_EQ(shownRanks({{90, 1, "A", "", "90"},
                          {50, 2, "B", "", "50"},
                          {50, 2, "C", "", "50"},
                          {20, 4, "D", "", "20"}}),
              (std::vector<std::string>{"1", "2", "2", "4", "", "", "", "", "", "", ""}));

    // Counts fall from 100 to 89 and ranks run from 1 to 12. The eleventh entry has 90 against 91
    // for the tenth, so there is no tie and the last row stays blank.
    std::vector<Entry> twelve;
    for (int i = 0; i < 12; ++i) {
        twelve.push_back({static_cast<std::uint64_t>(100 - i), i + 1, "K", "", ""});
    }
    EXPECT_EQ(shownRanks(twelve).back(), "");
    // Giving the eleventh entry the count 91 and the rank 10 of the tenth makes the tie that fills
    // the last row.
    twelve[10] = {twelve[9].Count, 10, "Tie", "Fn", "91"};
    const auto rows = PreviewSummary::rankingRows(twelve);
    EXPECT_EQ(rows[10].rank, "10");
    EXPECT_EQ(rows[10].key, "Tie");
    EXPECT_EQ(rows[10].fn, "Fn");
    EXPECT_EQ(rows[10].strokes, "91");
}

}  // namespace
}  // namespace kalvero
