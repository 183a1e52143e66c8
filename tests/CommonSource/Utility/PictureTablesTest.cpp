/*
 * Checks the fixed tables of AppParam that lead from a picture name to its file and from a panel
 * name to an optional drawing area, and the KeyMap conversion of a modifier mask into key usages.
 * The picture tests build on one another: first the form and number of the names, then which
 * combinations exist, then which names share one file. They just read the tables, so their order
 * does not matter, but a new picture changes the totals in more than one test.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/KeyMap.h"

namespace kalvero {
namespace {

// at() throws for a name that is not in the table, so a missing entry ends the test there instead
// of being compared as an empty path.
const std::string& pathOf(const std::string& name) {
    return AppParam::keyboardImageDictionary().at(name);
}

TEST(PictureTables, EveryNameHasTheLookupFormAndAPath) {
    const auto& table = AppParam::keyboardImageDictionary();
    EXPECT_EQ(table.size(), 214u);
    // regex_match needs the whole name to fit, so nothing may stand before or after the parts.
    // BODY and PANEL carry no language, while CAPS and NOCH need EN or JP before them.
    const std::regex form(
        "KEYBOARD_(WIN|MAC|SP2|Q3S|W1|Y1|Q4_WIN)_(FULL|10KL)_(BLACK|GRAY2|WHITE|IVORY|BROWN|"
        "BLUEGRAY)_"
        "(BODY|PANEL|(EN|JP)_(CAPS|NOCH))");
    for (const auto& [name, path] : table) {
        EXPECT_TRUE(std::regex_match(name, form)) << name;
        // rfind with start position 0 can match at the very beginning and nowhere else, which
        // makes it a test for the prefix.
        EXPECT_EQ(path.rfind("KeyBoardDWG/", 0), 0u) << name;
        EXPECT_EQ(path.substr(path.size() - 4), ".png") << name;
    }
    EXPECT_EQ(pathOf("KEYBOARD_WIN_FULL_BLACK_BODY"),
              "KeyBoardDWG/Win/FULL-Key Keyboard [Black]/Body(192dpi).png");
    EXPECT_EQ(pathOf("KEYBOARD_WIN_FULL_BLACK_EN_NOCH"),
              "KeyBoardDWG/Win/FULL-Key Keyboard [Black]/UpperLayer_Black_EN_nochar(192dpi).png");
}

TEST(PictureTables, EachModelHasItsColoursAndParts) {
    const auto& table = AppParam::keyboardImageDictionary();
    struct Case {
        std::string prefix;  // series and layout
        std::string colour;
        bool english;  // six parts; else four, without English keytops
    };
    // {"Q4_WIN_FULL", "BROWN", false} gives the base KEYBOARD_Q4_WIN_FULL_BROWN_, under which four
    // names must exist and EN_CAPS and EN_NOCH must not.
    const Case present[] = {
        {"WIN_FULL", "IVORY", true},        {"WIN_10KL", "IVORY", false},
        {"MAC_10KL", "GRAY2", true},        {"SP2_FULL", "WHITE", false},
        {"SP2_10KL", "BLACK", false},       {"Q3S_10KL", "GRAY2", true},
        {"W1_10KL", "IVORY", false},        {"W1_10KL", "BLACK", true},
        {"Y1_10KL", "WHITE", true},         {"Q4_WIN_FULL", "BROWN", false},
        {"Q4_WIN_10KL", "BLUEGRAY", false},
    };
    for (const Case& c : present) {
        const std::string base = "KEYBOARD_" + c.prefix + "_" + c.colour + "_";
        for (const std::string part : {"BODY", "PANEL", "JP_CAPS", "JP_NOCH"}) {
            EXPECT_EQ(table.count(base + part), 1u) << base + part;
        }
        // The English keytops are checked for absence too, so giving such a model English pictures
        // fails here until its flag is changed.
        for (const std::string part : {"EN_CAPS", "EN_NOCH"}) {
            EXPECT_EQ(table.count(base + part), c.english ? 1u : 0u) << base + part;
        }
    }
    // These names would pass the pattern of the first test. What rules them out is that the series
    // lacks that layout or colour.
    const std::string absent[] = {
        "KEYBOARD_MAC_FULL_IVORY_BODY",       "KEYBOARD_W1_FULL_BLACK_BODY",
        "KEYBOARD_W1_10KL_BROWN_BODY",        "KEYBOARD_Y1_10KL_GRAY2_BODY",
        "KEYBOARD_Q4_WIN_FULL_GRAY2_JP_CAPS", "KEYBOARD_Q4_WIN_10KL_IVORY_BODY"};
    for (const std::string& name : absent) {
        EXPECT_EQ(table.count(name), 0u) << name;
    }
}

TEST(PictureTables, NamesShareOnlyTheListedPictures) {
    // Mac gray is drawn as black; the Y1 has one set of keytops; the ivory
    // full-size Windows keyboard has black keytops.
    for (const std::string layout : {"FULL", "10KL"}) {
        for (const std::string part : {"BODY", "PANEL", "EN_CAPS", "JP_NOCH"}) {
            EXPECT_EQ(pathOf("KEYBOARD_MAC_" + layout + "_GRAY2_" + part),
                      pathOf("KEYBOARD_MAC_" + layout + "_BLACK_" + part));
        }
    }
    EXPECT_EQ(pathOf("KEYBOARD_Y1_10KL_WHITE_JP_CAPS"), pathOf("KEYBOARD_Y1_10KL_WHITE_EN_CAPS"));
    EXPECT_EQ(pathOf("KEYBOARD_WIN_FULL_IVORY_JP_NOCH"), pathOf("KEYBOARD_WIN_FULL_BLACK_JP_NOCH"));
    // The next four pairs set the limits of the sharing: the ivory keyboard keeps its own body,
    // its compact layout keeps its own keytops, Q3S differs from WIN, and CAPS differs from NOCH.
    EXPECT_NE(pathOf("KEYBOARD_WIN_FULL_IVORY_BODY"), pathOf("KEYBOARD_WIN_FULL_BLACK_BODY"));
    EXPECT_NE(pathOf("KEYBOARD_WIN_10KL_IVORY_JP_CAPS"), pathOf("KEYBOARD_WIN_10KL_BLACK_JP_CAPS"));
    EXPECT_NE(pathOf("KEYBOARD_Q3S_FULL_BLACK_BODY"), pathOf("KEYBOARD_WIN_FULL_BLACK_BODY"));
    EXPECT_NE(pathOf("KEYBOARD_WIN_FULL_BLACK_EN_CAPS"), pathOf("KEYBOARD_WIN_FULL_BLACK_EN_NOCH"));

    // The set drops equal paths, so its size is the number of different pictures: 214 - 20 = 194.
    // The 12 Mac names are two layouts of six parts. One more shared file would give 193.
    std::set<std::string> paths;
    for (const auto& entry : AppParam::keyboardImageDictionary()) {
        paths.insert(entry.second);
    }
    // 214 names less 12 Mac gray names, 4 Y1 Japanese keytops and 4 ivory keytops.
    EXPECT_EQ(paths.size(), 214u - 12u - 4u - 4u);
}

TEST(PictureTables, OnlyTheW1BlackPanelHasAnArea) {
    const auto& areas = AppParam::panelAreaDictionary();
    EXPECT_EQ(areas.size(), 26u);
    // A panel can be listed with an area, listed with an empty optional, or not listed. The loop
    // allows a value for one name and requires the others to be present but empty.
    for (const auto& [name, area] : areas) {
        EXPECT_EQ(AppParam::keyboardImageDictionary().count(name), 1u) << name;
        EXPECT_EQ(name.substr(name.size() - 6), "_PANEL");
        EXPECT_EQ(area.has_value(), name == "KEYBOARD_W1_10KL_BLACK_PANEL") << name;
    }
    const DrawPanelArea w1 = *areas.at("KEYBOARD_W1_10KL_BLACK_PANEL");
    EXPECT_EQ(w1.x, 184);
    EXPECT_EQ(w1.y, 80);
    EXPECT_EQ(w1.width, 1170);
    EXPECT_EQ(w1.height, 502);
    EXPECT_EQ(w1.corner, 4);
    EXPECT_EQ(areas.count("KEYBOARD_Y1_10KL_BLACK_PANEL"), 0u);
    EXPECT_EQ(areas.count("KEYBOARD_WIN_10KL_IVORY_PANEL"), 0u);
    EXPECT_EQ(areas.count("KEYBOARD_WIN_FULL_IVORY_PANEL"), 1u);
}

// The result pairs bit n with bit n + 4 and gives usage 0xE0 + bit, in the order 0, 4, 1, 5, 2, 6,
// 3, 7. So 0x11 gives 0xE0, 0xE4, and 0x104 loses bit 8 and keeps bit 2, which is 0xE2. The mask
// is signed, and -1 has its low eight bits set, so it equals 0xFF.
TEST(ModifierUsages, MaskBitsInListOrder) {
    struct Case {
        std::int64_t mask;
        std::vector<std::uint16_t> usages;
    };
    const Case cases[] = {
        {0x00, {}},
        {0x11, {0xE0, 0xE4}},
        {0x88, {0xE3, 0xE7}},
        {0xFF, {0xE0, 0xE4, 0xE1, 0xE5, 0xE2, 0xE6, 0xE3, 0xE7}},
        {0x22, {0xE1, 0xE5}},
        {0x104, {0xE2}},  // bits above bit 7 are ignored
        {-1, {0xE0, 0xE4, 0xE1, 0xE5, 0xE2, 0xE6, 0xE3, 0xE7}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyMap::modikey2usages(c.mask), c.usages) << c.mask;
    }
}

}  // namespace
}  // namespace kalvero
