/*
 * Pins the content and order of the key table that KeyMap::Items returns. The tests narrow step by
 * step, from size and unique codes, through the groups in list order, to the labels of single
 * keys. One test crosses over to AppUtil and checks that key codes stored here can also be named
 * there. The expected values are written out by hand, so a deliberate change to the table needs
 * the same change here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/KeyMap.h"

using kalvero::KeyMap;
using kalvero::KeyMapItem;
using kalvero::KeyType;

namespace {

// Returns a reference, not a copy. The tests below compare an iterator from one call with end()
// from another, which is valid only on the same vector.
const std::vector<KeyMapItem>& items() {
    return KeyMap::Items();
}

}  // namespace

// Equal addresses from two calls show that the table is not rebuilt on each call.
TEST(KeyMap, TableIsBuiltOnceWithUniqueCodes) {
    EXPECT_EQ(&KeyMap::Items(), &KeyMap::Items());
    ASSERT_EQ(items().size(), 156U);
    std::set<std::uint16_t> usages;
    for (const auto& item : items()) {
        // The second member of the insert result is false when the code was already present, so
        // the message names the duplicate in hex.
        EXPECT_TRUE(usages.insert(item.usage).second) << std::hex << item.usage;
    }
}

// The groups in list order: where each starts, its size, kind and the codes
// and US labels at both ends.
TEST(KeyMap, GroupsStandInListOrder) {
    struct Group {
        std::size_t first;
        std::size_t count;
        KeyType type;
        std::uint16_t firstUsage;
        std::uint16_t lastUsage;
        const char* firstLabel;
        const char* lastLabel;
    };
    // The groups cover the table without gaps: each first plus count gives the next first, and 148
    // + 8 gives the 156 checked above. List order is not code order, as F13 to F24 (0x0068 on)
    // stand before 0x0046.
    const Group groups[] = {
        {0, 1, KeyType::ALPHANUM, 0x0000, 0x0000, "Non(Unallocated)", "Non(Unallocated)"},
        {1, 26, KeyType::ALPHANUM, 0x0004, 0x001D, "A", "Z"},
        {27, 10, KeyType::ALPHANUM, 0x001E, 0x0027, "1", "0"},
        {37, 18, KeyType::ALPHANUM, 0x0028, 0x0039, "Enter", "Caps Lock"},
        {55, 12, KeyType::ALPHANUM, 0x003A, 0x0045, "F1", "F12"},
        {67, 12, KeyType::ALPHANUM, 0x0068, 0x0073, "F13", "F24"},
        {79, 41, KeyType::ALPHANUM, 0x0046, 0x0091, "Print Scrn", "Lang2"},
        {120, 8, KeyType::MODIFIER, 0x00E0, 0x00E7, "L-Ctrl", "R-Win / R-Cmd"},
        {128, 20, KeyType::MULTI, 0xC06F, 0xC22A, "Bright +", "AC Book"},
        {148, 8, KeyType::MACRO, 0x10C0, 0x10C7, "M1", "M8"},
    };
    for (const auto& group : groups) {
        SCOPED_TRACE(group.firstLabel);
        const auto& first = items().at(group.first);
        // For the letters this is 1 + 26 - 1 = 26, the entry for Z. Using at() makes a table that
        // is too short throw, so the unchecked indexing in the loop below stays in range.
        const auto& last = items().at(group.first + group.count - 1);
        EXPECT_EQ(first.usage, group.firstUsage);
        EXPECT_EQ(last.usage, group.lastUsage);
        EXPECT_EQ(first.nameUS, group.firstLabel);
        EXPECT_EQ(last.nameUS, group.lastLabel);
        for (std::size_t i = group.first; i < group.first + group.count; ++i) {
            EXPECT_EQ(items()[i].type, group.type) << i;
        }
    }
}

TEST(KeyMap, EntriesCarryTheirLabelsAndKeyCodes) {
    struct Row {
        std::uint16_t usage;
        const char* jp;
        const char* us;
        const char* macJP;
        const char* macUS;
        // Empty means the key has no key code. Zero cannot serve for that, because 0 is the key
        // code of A.
        std::optional<std::int64_t> osKeycode;
    };
    const Row rows[] = {
        {0x0000, "Non(未割り当て)", "Non(Unallocated)", "Non(未割り当て)", "Non(Unallocated)",
         std::nullopt},
        {0x0004, "A", "A", "A", "A", 0},
        {0x0011, "N", "N", "N", "N", 45},
        {0x0027, "0", "0", "0", "0", 29},
        {0x002A, "Back Space", "Back Space", "Back Space", "Delete(BS)", 51},
        {0x0031, "Yen | US", "\\ |", "Yen | US", "\\ |", 42},
        {0x0032, "]", "NonUS #", "]", "NonUS #", 42},
        {0x0035, "E/J", "`", "E/J", "`", 50},
        {0x0047, "Scrol Lock", "Scrol Lock", "Scrol Lock", "Scrol Lock", 129},
        {0x0053, "Num Lock", "Num Lock", "Clear", "Clear", 71},
        {0x0061, "KP 9", "KP 9", "KP 9", "KP 9", 92},
        {0x0064, "NonUS \\", "NonUS \\", "NonUS \\", "NonUS \\", std::nullopt},
        {0x0065, "App", "App", "App", "App", 110},
        {0x0070, "F21", "F21", "F21", "F21", 240},
        {0x0073, "F24", "F24", "F24", "F24", 243},
        {0x0087, "\\ _", "Int1", "\\ _", "Int1", 94},
        {0x0088, "Kana (Win)", "Int2", "Kana (Win)", "Int2", 134},
        {0x0091, "IMEoff / eng(Mac)", "Lang2", "IMEoff / eng(Mac)", "Lang2", 102},
        {0x00E2, "L-Alt / L-Opt", "L-Alt / L-Opt", "L-Opt / L-Alt", "L-Opt / L-Alt", 58},
        {0x00E7, "R-Win / R-Cmd", "R-Win / R-Cmd", "R-Cmd / R-Win", "R-Cmd / R-Win", 54},
        {0xC0E2, "Mute", "Mute", "Mute", "Mute", std::nullopt},
        {0x10C7, "M8", "M8", "M8", "M8", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.us);
        // Codes are unique, so the first match is the only one.
        const auto found = std::ranges::find(items(), row.usage, &KeyMapItem::usage);
        // Must stop the test here, since the checks below dereference the iterator.
        ASSERT_NE(found, items().end());
        EXPECT_EQ(found->nameJP, row.jp);
        EXPECT_EQ(found->nameUS, row.us);
        EXPECT_EQ(found->nameMacJP, row.macJP);
        EXPECT_EQ(found->nameMacUS, row.macUS);
        EXPECT_EQ(found->osKeycode, row.osKeycode);
    }
}

TEST(KeyMap, OnlyLettersAreDrawnOnTopAndNamesStayEmpty) {
    for (const auto& item : items()) {
        // The 26 codes of A to Z, both ends included.
        const bool letter = item.usage >= 0x0004 && item.usage <= 0x001D;
        EXPECT_EQ(item.drawTop, letter) << item.nameUS;
        for (const auto& name : item.names) {
            EXPECT_TRUE(name.empty()) << item.nameUS;
        }
    }
}

// Every key code of the table is one the key capture can name; letters and
// digits by the same label, which checks both tables' key codes.
TEST(KeyMap, EveryKeyCodeHasAKeyLabel) {
    for (const auto& item : items()) {
        // Keys without a key code, such as Mute, have nothing to look up.
        if (!item.osKeycode) {
            continue;
        }
        const auto label = kalvero::AppUtil::getKeyName(*item.osKeycode, true);
        ASSERT_TRUE(label) << item.nameUS;
        // Letters and digits only, because other labels are worded differently in the two tables:
        // key code 58 is "L-Alt / L-Opt" here and "L Option" in AppUtil.
        if (item.usage >= 0x0004 && item.usage <= 0x0027) {
            EXPECT_EQ(*label, item.nameUS);
        }
    }
}

// MAX is a real case with raw value 12, so it converts like the others and 13 is the first value
// refused.
TEST(KeyType, RawValuesFollowTheCases) {
    EXPECT_EQ(kalvero::rawValue(KeyType::MACRO), 7);
    EXPECT_EQ(kalvero::fromRaw<KeyType>(12), KeyType::MAX);
    EXPECT_EQ(kalvero::fromRaw<KeyType>(13), std::nullopt);
    EXPECT_EQ(kalvero::toName(KeyType::DANOVIK_3GA), "DANOVIK_3GA");
}
