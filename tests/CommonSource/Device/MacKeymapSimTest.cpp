/*
 * Runs MacKeymapExecutor on simulated keyboards and checks both the key codes in their ROM and the
 * pages that were sent. The parameterized test compares a whole preset table with the ROM for
 * several models, and the single tests cover chosen codes, a keyboard with few keys, the last page
 * of a layer, a failed write and layouts that have no preset. The memory map keeps an edited copy
 * and a last written copy, and a page is still waiting to be sent while the two differ. The tests
 * judge a run by the ROM, these copies and the page log.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "CommonSource/Device/MacKeymapExecutor.h"
#include "SimKeyboard.h"

namespace kalvero::test {
namespace {

using Side = Q3_KeymapSide;
using Row = MacKeymapExecutor::Row;

// Both arrays are read with the same index, so entry s must be the same surface in each. A and B
// must come first, because a keyboard without third-generation APC is checked for the first two
// entries only.
const Side kNormal[] = {Side::A_Normal, Side::B_Normal, Side::C_Normal, Side::D_Normal};
const Side kFunction[] = {Side::A_Function, Side::B_Function, Side::C_Function, Side::D_Function};

// The value of a keymap side is the number of its layer's first ROM page, for example 64 for
// A_Normal. Adding (key - 1) / 16 gives the page of a key.
int firstPage(Side side) {
    return static_cast<int>(rawValue(side));
}

struct Preset {
    const char* model;
    bool thirdGen;  // the simulated Q4 firmware has third-generation APC, the Q3 not
    // A function that picks the table, not the table itself, because the tables are members of an
    // executor that exists only inside the test.
    const std::vector<Row>& (*rows)(const MacKeymapExecutor&);
    std::size_t rowCount;
};

// This and the three functions below return a reference into the executor, which must therefore
// outlive its use.
const std::vector<Row>& jpFull(const MacKeymapExecutor& e) {
    return e.macKeymapJpFull;
}
const std::vector<Row>& jpTkl(const MacKeymapExecutor& e) {
    return e.macKeymapJpTkl;
}
const std::vector<Row>& usFull(const MacKeymapExecutor& e) {
    return e.macKeymapUsFull;
}
const std::vector<Row>& usTkl(const MacKeymapExecutor& e) {
    return e.macKeymapUsTkl;
}

class MacPresets : public ::testing::TestWithParam<Preset> {};

TEST_P(MacPresets, EveryRowLandsOnEveryLayerAndEachChangedPageIsSent) {
    const Preset& preset = GetParam();
    SimKeyboard sim(preset.model);
    KeyboardEntryQ3& keyboard = *sim.keyboard;
    // Checked and not set here, since this flag decides whether surfaces C and D are expected to
    // change.
    ASSERT_EQ(keyboard.keyboardSupport_3rdGenAPC, preset.thirdGen);  // as the firmware reports
    const MacKeymapExecutor executor;
    const std::vector<Row>& rows = preset.rows(executor);
    ASSERT_EQ(rows.size(), preset.rowCount);
    const auto before = keyboard.memoryMap().EditMemoryMapROM();
    const auto surfacesCD = [&sim] {
        std::vector<std::vector<std::uint8_t>> pages;
        // These 32 pages are the four layers of surfaces C and D at eight pages each, from the
        // first of C_Normal to the last of D_Function.
        for (int page = 146; page <= 177; ++page) {
            pages.push_back(sim.romPage(page));
        }
        return pages;
    };
    const auto cdBefore = surfacesCD();

    executor.execute(keyboard);

    // The last row of a key decides its codes.
    std::map<int, Row> byKey;
    // Rows are taken in table order and a later row replaces an earlier one with the same key.
    // Checking each row by itself would fail for a key that is listed twice.
    for (const Row& row : rows) {
        byKey[row.keyNumber] = row;
    }
    const std::size_t surfaces = preset.thirdGen ? 4 : 2;
    std::set<int> pagesOfRows;
    for (std::size_t s = 0; s < 4; ++s) {
        for (const auto& [key, row] : byKey) {
            const int index = key - 1;
            for (const auto& [side, code] : {std::pair{kNormal[s], row.keyCodeNormal},
                                             std::pair{kFunction[s], row.keyCodeFn}}) {
                if (s < surfaces) {
                    // The page is needed for the log checks only, as romWord takes the index from
                    // the layer's first page and crosses pages itself. Key 62 on A_Normal has
                    // index 61 and lies on page 64 + 61 / 16 = 67.
                    const int page = firstPage(side) + index / 16;
                    pagesOfRows.insert(page);
                    EXPECT_EQ(sim.romWord(firstPage(side), index), code)
                        << "key " << key << " page " << page;
                }
            }
        }
    }
    if (!preset.thirdGen) {
        EXPECT_EQ(surfacesCD(), cdBefore);  // surfaces C and D are not touched
    }
    // Everything changed went out, and nothing but the rows' pages did.
    EXPECT_EQ(keyboard.memoryMap().EditMemoryMapROM(), keyboard.memoryMap().DefalutMemoryMapROM());
    const std::vector<int> written = sim.writtenPages();
    // The log is checked in both directions: here no page outside the rows may go out, and below
    // no changed page may be missing. A page that already held the preset's codes need not be
    // sent.
    for (const int page : written) {
        EXPECT_EQ(pagesOfRows.count(page), 1u) << page;
    }
    for (const int page : pagesOfRows) {
        // A page is 32 bytes of the image, so page 67 starts at byte 2144.
        const bool changed =
            !std::equal(before.begin() + page * 32, before.begin() + page * 32 + 32,
                        keyboard.memoryMap().EditMemoryMapROM().begin() + page * 32);
        if (changed) {
            EXPECT_NE(std::find(written.begin(), written.end(), page), written.end()) << page;
        }
    }
}

// The JP full table runs on a Q3 and on a Q4, so the same 26 rows are checked with two surfaces
// and with four. The row count makes a table that gained or lost rows fail at once.
INSTANTIATE_TEST_SUITE_P(Layouts, MacPresets,
                         ::testing::Values(Preset{"Q3UA1E0101", false, jpFull, 26},
                                           Preset{"Q4HA1E1102", true, jpFull, 26},
                                           Preset{"Q3UC1E0101", false, jpTkl, 22},
                                           Preset{"Q3UB1E0101", false, usFull, 24},
                                           Preset{"Q4HD1E1102", true, usTkl, 19}));

TEST(MacPresetRows, GivenKeysGetTheirMacCodes) {
    SimKeyboard sim("Q3UB1E0101");
    // The word index is the key number less one: 61 is key 62, 68 is key 69 and 57 is key 58.
    // Pages 64 and 80 start the normal layers of A and B, pages 72 and 88 their function layers.
    MacKeymapExecutor().execute(*sim.keyboard);
    // US full: the right Windows key becomes Command (App under Fn), right Alt stays Option.
    EXPECT_EQ(sim.romWord(64, 61), 0x00E7);
    EXPECT_EQ(sim.romWord(80, 61), 0x00E7);
    EXPECT_EQ(sim.romWord(72, 61), 0x0065);
    EXPECT_EQ(sim.romWord(88, 61), 0x0065);
    EXPECT_EQ(sim.romWord(64, 68), 0x00E6);
    EXPECT_EQ(sim.romWord(72, 68), 0x00E6);
    // Caps Lock keeps no function-layer code.
    EXPECT_EQ(sim.romWord(72, 57), 0x0000);
    EXPECT_EQ(sim.romWord(88, 57), 0x0000);
}

// A Y1 keeps keys 1 to 32; this one answers with a tenkeyless matrix, so the
// preset's rows for keys beyond 32 would land on pages the load never read.
// Only the preset's keys within 32 change, every other word stays.
TEST(MacPresetRows, OnAY1OnlyThePresetKeysChange) {
    SimKeyboard sim("Y1HC110101");
    ASSERT_TRUE(sim.keyboard->keyboardSupport_3rdGenAPC);
    // The expected ROM starts as a copy of all 192 pages, and only the words of the preset's keys
    // are replaced in it. A stray write to any other page then shows up in the comparison.
    std::vector<std::vector<std::uint8_t>> expected;
    for (int page = 0; page < 192; ++page) {
        expected.push_back(sim.romPage(page));
    }
    const MacKeymapExecutor executor;
    std::set<int> pagesOfRows;
    for (const Row& row : executor.macKeymapJpTkl) {
        if (row.keyNumber > 32) {
            continue;
        }
        for (std::size_t s = 0; s < 4; ++s) {
            for (const auto& [side, code] : {std::pair{kNormal[s], row.keyCodeNormal},
                                             std::pair{kFunction[s], row.keyCodeFn}}) {
                // Keys up to 32 reach only the first two pages of a layer. Key 17 gives page + 1
                // and byte 0, key 32 gives page + 1 and byte 30.
                const int page = firstPage(side) + (row.keyNumber - 1) / 16;
                const std::size_t at = static_cast<std::size_t>((row.keyNumber - 1) % 16) * 2;
                expected[static_cast<std::size_t>(page)][at] = static_cast<std::uint8_t>(code >> 8);
                expected[static_cast<std::size_t>(page)][at + 1] = static_cast<std::uint8_t>(code);
                pagesOfRows.insert(page);
            }
        }
    }
    // Must be worked out before the preset runs, because afterwards the ROM equals the expected
    // pages and no difference is left to find.
    std::set<int> changed;
    for (const int page : pagesOfRows) {
        if (sim.romPage(page) != expected[static_cast<std::size_t>(page)]) {
            changed.insert(page);
        }
    }
    // Without at least one page to change, the checks below would also pass for a preset that does
    // nothing.
    ASSERT_FALSE(changed.empty());
    executor.execute(*sim.keyboard);
    for (int page = 0; page < 192; ++page) {
        EXPECT_EQ(sim.romPage(page), expected[static_cast<std::size_t>(page)]) << "page " << page;
    }
    // Only pages of the rows within 32 went out, and only those that changed.
    const std::vector<int> written = sim.writtenPages();
    // Compared as sets, so neither the order of the pages nor a page sent twice matters here.
    EXPECT_EQ(std::set<int>(written.begin(), written.end()), changed);
}

// Key 124 has index 123, which gives 123 / 16 = 7 and 123 % 16 = 11: page 64 + 7 = 71 with bytes
// 22 and 23, and page 79 with word 11 on the function layer.
TEST(MacPresetRows, KeyOneHundredTwentyFourLandsInTheEighthPage) {
    SimKeyboard sim("Q3UA1E0101");
    // Another code is written to both layers first, so that the preset surely has something to
    // change there. Otherwise the pages could already match and would not have to be sent.
    sim.keyboard->SetMemoryMapWord(Q3_MemorySurface::ROM, 64, 123, 0x0004);
    sim.keyboard->_CMD_WriteWithUpdateROM(71);
    sim.keyboard->SetMemoryMapWord(Q3_MemorySurface::ROM, 72, 123, 0x0004);
    sim.keyboard->_CMD_WriteWithUpdateROM(79);
    // Drops the two preparing writes, which would otherwise satisfy the log checks at the end.
    sim.clearLog();
    MacKeymapExecutor().execute(*sim.keyboard);
    EXPECT_EQ(sim.romPage(71)[22], 0x00);
    EXPECT_EQ(sim.romPage(71)[23], 0x68);  // F13
    EXPECT_EQ(sim.romWord(79, 11), 0x0000);
    const std::vector<int> written = sim.writtenPages();
    EXPECT_NE(std::find(written.begin(), written.end(), 71), written.end());
    EXPECT_NE(std::find(written.begin(), written.end(), 79), written.end());
}

TEST(MacPresetRows, APageThatFailedIsSentByTheNextRun) {
    SimKeyboard sim("Q3UB1E0101");
    sim.failNextCommand();  // the first page write (key 30, page 65) fails
    MacKeymapExecutor().execute(*sim.keyboard);
    const std::vector<int> first = sim.writtenPages();
    ASSERT_FALSE(first.empty());
    // Key 30 has index 29, so its page is 64 + 29 / 16 = 65. The log holds the page although its
    // write failed, so it counts attempts and not successes.
    EXPECT_EQ(first.front(), 65);
    // The later rows still went out; page 65 waits, still differing from the last written copy.
    EXPECT_EQ(sim.romWord(72, 61), 0x0065);
    // Kept as a reference, so that the comparison after the second run sees the map as it is then.
    const auto& map = sim.keyboard->memoryMap();
    EXPECT_NE(map.EditMemoryMapROM(), map.DefalutMemoryMapROM());
    sim.clearLog();
    MacKeymapExecutor().execute(*sim.keyboard);
    // The second run finds page 65 still different and sends it, after which both copies agree and
    // the code of key 30 is in the ROM.
    EXPECT_EQ(map.EditMemoryMapROM(), map.DefalutMemoryMapROM());
    EXPECT_EQ(sim.romWord(64, 29), 0x00E0);
}

TEST(MacPresetRows, LayoutsWithoutAPresetAreLeftAlone) {
    for (const char* model : {"Q3UE1E0101", "Q3UK1E0101", "Q3UI1E0101", "Q3UH1E0101"}) {
        SimKeyboard sim(model);
        // Both the edited copy and the log are checked, as a preset that changed the map without
        // sending it would leave the log empty.
        const auto before = sim.keyboard->memoryMap().EditMemoryMapROM();
        MacKeymapExecutor().execute(*sim.keyboard);
        EXPECT_EQ(sim.keyboard->memoryMap().EditMemoryMapROM(), before) << model;
        EXPECT_TRUE(sim.writtenPages().empty()) << model;
    }
}

}  // namespace
}  // namespace kalvero::test
