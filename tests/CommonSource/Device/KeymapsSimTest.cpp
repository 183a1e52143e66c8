/*
 * Writes keymaps, the selected surface, macros and shortcut keys through KeyboardEntryQ3 and
 * compares the result with the ROM pages of a simulated keyboard. Each test builds its own
 * SimKeyboard, so the tests share no state. The page log grows with each page sent, so a test
 * clears it before a step whose writes it wants to see alone. Where a test calls loadDeviceParam
 * before a getter, the value has made the full trip to the keyboard and back.
 */
#include <gtest/gtest.h>

#include "SimKeyboard.h"

namespace kalvero::test {
namespace {

using Side = Q3_KeymapSide;

// The expected places follow from the key number: the page is the layer's first page plus (key -
// 1) / 16, and the offset is (key - 1) % 16 * 2. Key 100 on C_Function gives 99 / 16 = 6 and 99 %
// 16 = 3, so page 154 + 6 = 160 and offset 6.
TEST(KeymapsOnTheKeyboard, KeyCodesLandInTheirLayerPage) {
    SimKeyboard sim("Q4HA1E1102");
    KeyboardEntryQ3& keyboard = *sim.keyboard;
    keyboard.keyboardSupport_3rdGenAPC = true;  // surfaces C and D
    struct Case {
        Side side;
        int key;
        std::uint16_t code;
        int page;
        int offset;
    };
    const Case cases[] = {
        {Side::A_Normal, 1, 0x0039, 64, 0},     {Side::A_Function, 16, 0x1020, 72, 30},
        {Side::B_Normal, 33, 0xC0E2, 82, 0},    {Side::B_Function, 17, 0x1234, 89, 0},
        {Side::C_Normal, 64, 0x10C7, 149, 30},  {Side::C_Function, 100, 0x10EF, 160, 6},
        {Side::D_Normal, 128, 0x00E7, 169, 30}, {Side::D_Function, 124, 0x0000, 177, 22},
    };
    for (const Case& c : cases) {
        sim.clearLog();
        // The code already in place decides what the log must show: writing the same code again is
        // no change, so then no page is expected.
        std::uint16_t before = 0;
        ASSERT_EQ(keyboard.Q3_GetKeymapCode(c.side, c.key, before), AppError::NoError);
        ASSERT_EQ(keyboard.Q3_SetKeymapCode(c.side, c.key, c.code), AppError::NoError);
        const auto page = sim.romPage(c.page);
        // A code is stored high byte first: 0x1234 puts 0x12 at the offset and 0x34 behind it.
        EXPECT_EQ(page[c.offset], c.code >> 8) << c.page;
        EXPECT_EQ(page[c.offset + 1], c.code & 0xFF) << c.page;
        // Starts at 1, which is none of the codes in the table, so a getter that leaves its
        // argument alone fails even for the code 0x0000.
        std::uint16_t read = 1;
        EXPECT_EQ(keyboard.Q3_GetKeymapCode(c.side, c.key, read), AppError::NoError);
        EXPECT_EQ(read, c.code);
        // Only the key's own page goes out, and only when it changed.
        EXPECT_EQ(sim.writtenPages(),
                  before == c.code ? std::vector<int>{} : std::vector<int>{c.page})
            << c.page;
        // The second write of the same code must succeed without sending a page.
        sim.clearLog();
        ASSERT_EQ(keyboard.Q3_SetKeymapCode(c.side, c.key, c.code), AppError::NoError);
        EXPECT_TRUE(sim.writtenPages().empty());
    }
    // The load puts surfaces A and B of every key into its entry.
    ASSERT_EQ(keyboard.loadDeviceParam(), AppError::NoError);
    std::uint16_t read = 0;
    keyboard.Q3_GetKeymapCode(Side::B_Function, 17, read);
    EXPECT_EQ(read, 0x1234);
}

TEST(KeymapsOnTheKeyboard, KeysOutsideTheTablesAndNonKeymapSidesAreRefused) {
    SimKeyboard sim("Q4HA1E1102");
    KeyboardEntryQ3& keyboard = *sim.keyboard;
    // A copy of the whole edit image, so the comparison at the end catches a change to any byte,
    // not just to the refused keys' places.
    const auto before = keyboard.memoryMap().EditMemoryMapROM();
    // Keys count from 1 to 128, so 0 and 129 are the nearest values outside. The two Default sides
    // are refused although their key numbers 1 and 5 are in range.
    const std::pair<Side, int> refused[] = {{Side::A_Normal, 0},       {Side::A_Normal, 129},
                                            {Side::D_Function, 255},   {Side::B_Normal, -1},
                                            {Side::Default_Normal, 1}, {Side::Default_Function, 5}};
    for (const auto& [side, key] : refused) {
        EXPECT_EQ(keyboard.Q3_SetKeymapCode(side, key, 0x0004), AppError::BadParam) << key;
        // Starts at a value other than 0 to show that a refused read clears the caller's variable.
        std::uint16_t code = 7;
        EXPECT_EQ(keyboard.Q3_GetKeymapCode(side, key, code), AppError::BadParam);
        EXPECT_EQ(code, 0);
    }
    EXPECT_EQ(keyboard.memoryMap().EditMemoryMapROM(), before);
    EXPECT_TRUE(sim.writtenPages().empty());
}

TEST(KeymapsOnTheKeyboard, SelectedSurfaceIsByteZeroOfPage49) {
    SimKeyboard sim("Q4HA1E1102");
    KeyboardEntryQ3& keyboard = *sim.keyboard;
    // Each surface differs from the one set just before it, so each set has a new byte to send and
    // the log ends with page 49 four times.
    for (const auto surface : {Q3_KeymapSurface::C_Surface, Q3_KeymapSurface::B_Surface,
                               Q3_KeymapSurface::D_Surface, Q3_KeymapSurface::A_Surface}) {
        ASSERT_EQ(keyboard.Q3_SetKeymapSurface(surface), AppError::NoError);
        EXPECT_EQ(sim.romPage(49)[0], rawValue(surface));
        Q3_KeymapSurface read = Q3_KeymapSurface::D_Surface;
        EXPECT_EQ(keyboard.Q3_GetKeymapSurface(read), AppError::NoError);
        EXPECT_EQ(read, surface);
    }
    EXPECT_EQ(sim.writtenPages(), (std::vector<int>{49, 49, 49, 49}));
    // A byte no surface has reads as surface A and says so.
    keyboard.SetMemoryMapByte(Q3_MemorySurface::ROM, 49, 0, 9);
    Q3_KeymapSurface read = Q3_KeymapSurface::D_Surface;
    EXPECT_EQ(keyboard.Q3_GetKeymapSurface(read), AppError::BadParam);
    EXPECT_EQ(read, Q3_KeymapSurface::A_Surface);
}

// Macro 7 is the last one and takes pages 36 to 39: one page for the name and the next macro, then
// three pages of 16 words each, which makes the 48 words of a full macro.
TEST(MacrosOnTheKeyboard, AMacroFillsItsFourPages) {
    SimKeyboard sim("Q4HA1E1102");
    KeyboardEntryQ3& keyboard = *sim.keyboard;
    // A long name first, so that the shorter one has to clear its tail.
    MacroParam longer;
    // Nineteen characters, three more than the 16 that are kept. The full 48 words of 0xFFFF and
    // the next macro 255 leave no zero in those fields that could hide a missing clear later.
    longer.name = "ABCDEFGHIJKLMNOPQRS";
    longer.macroArray.assign(48, 0xFFFF);
    longer.nextMacro = 255;
    ASSERT_EQ(keyboard.Q3_SetMacro(7, longer), AppError::NoError);
    const auto longName = sim.romPage(36);
    EXPECT_EQ(std::string(longName.begin(), longName.begin() + 16), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(longName[16], 0);  // the seventeenth character is dropped
    sim.clearLog();

    MacroParam macro;
    macro.name = "Abc";
    macro.macroArray = {0x8004, 0x0004, 0x0A10};
    macro.nextMacro = 5;
    ASSERT_EQ(keyboard.Q3_SetMacro(7, macro), AppError::NoError);
    // All four pages go out although the new macro has only three words, because the 0xFFFF words
    // of the longer macro must be overwritten with zeros up to page 39.
    EXPECT_EQ(sim.writtenPages(), (std::vector<int>{36, 37, 38, 39}));
    const auto name = sim.romPage(36);
    EXPECT_EQ(std::string(name.begin(), name.begin() + 3), "Abc");
    // Byte 17 holds the next macro, just behind the name area and its zero at byte 16. The bytes
    // from 3 to 15 held letters of the longer name and must now be zero.
    for (int i = 3; i < 32; ++i) {
        EXPECT_EQ(name[i], i == 17 ? 5 : 0) << i;
    }
    // The word index runs on across pages: word 47 counted from page 37 is 37 + 47 / 16 = page 39,
    // word 15.
    EXPECT_EQ(sim.romWord(37, 0), 0x8004);
    EXPECT_EQ(sim.romWord(37, 2), 0x0A10);
    EXPECT_EQ(sim.romWord(37, 3), 0);
    EXPECT_EQ(sim.romWord(37, 47), 0);  // page 39, last word

    ASSERT_EQ(keyboard.loadDeviceParam(), AppError::NoError);  // read back from the keyboard
    MacroParam read;
    // Set to 9 beforehand so that the 0 expected below can only come from the getter.
    read.maxEventCount = 9;
    ASSERT_EQ(keyboard.Q3_GetMacro(7, read), AppError::NoError);
    EXPECT_EQ(read.name, "Abc");
    // A read returns all 48 words, with zeros after the three that were set, so the size does not
    // tell how long the macro was.
    ASSERT_EQ(read.macroArray.size(), 48u);
    EXPECT_EQ(std::vector<std::uint16_t>(read.macroArray.begin(), read.macroArray.begin() + 4),
              (std::vector<std::uint16_t>{0x8004, 0x0004, 0x0A10, 0}));
    EXPECT_EQ(read.nextMacro, 5);
    EXPECT_EQ(read.maxEventCount, 0);

    ASSERT_EQ(keyboard.Q3_SetMacroEnable(true), AppError::NoError);
    // The switch for macros is a byte of its own, the first of page 7, apart from the macro pages.
    EXPECT_EQ(sim.romPage(7)[0], 1);
    bool enabled = false;
    EXPECT_EQ(keyboard.Q3_GetMacroEnable(enabled), AppError::NoError);
    EXPECT_TRUE(enabled);
}

TEST(MacrosOnTheKeyboard, MacrosThatDoNotFitChangeNothing) {
    SimKeyboard sim("Q4HA1E1102");
    KeyboardEntryQ3& keyboard = *sim.keyboard;
    const auto before = keyboard.memoryMap().EditMemoryMapROM();
    MacroParam umlaut;
    // Six bytes of UTF-8, well within the 16 that fit, so it is the bytes beyond ASCII that get
    // the name refused and not its length.
    umlaut.name = "Gr\xC3\xBC\xC3\x9F";
    umlaut.macroArray = {1};
    MacroParam tooLong;
    // One word more than the 48 that fit. Unlike a long name, which is cut, a long macro is
    // refused as a whole.
    tooLong.macroArray.assign(49, 1);
    MacroParam badNext;
    badNext.nextMacro = 256;
    EXPECT_EQ(keyboard.Q3_SetMacro(0, umlaut), AppError::BadParam);
    EXPECT_EQ(keyboard.Q3_SetMacro(0, tooLong), AppError::BadParam);
    EXPECT_EQ(keyboard.Q3_SetMacro(0, badNext), AppError::BadParam);
    // Past the eighth macro lie the device and slot names.
    EXPECT_EQ(keyboard.Q3_SetMacro(8, MacroParam{}), AppError::BadParam);
    EXPECT_EQ(keyboard.Q3_SetMacro(-1, MacroParam{}), AppError::BadParam);
    EXPECT_EQ(keyboard.memoryMap().EditMemoryMapROM(), before);
    EXPECT_TRUE(sim.writtenPages().empty());
    MacroParam read;
    // Filled beforehand to show that a refused read empties the result. The array is then empty
    // too, not 48 zeros as after a successful read.
    read.name = "x";
    EXPECT_EQ(keyboard.Q3_GetMacro(8, read), AppError::BadParam);
    EXPECT_TRUE(read.name.empty());
    EXPECT_TRUE(read.macroArray.empty());
}

TEST(MacrosOnTheKeyboard, AKeyboardWithoutMacrosReadsEmptyMacros) {
    SimKeyboard sim("Q3UB1E0101");  // a Q3 does not load the macro pages
    MacroParam read;
    ASSERT_EQ(sim.keyboard->Q3_GetMacro(0, read), AppError::NoError);
    EXPECT_TRUE(read.name.empty());
    // Macro 0 is a valid number, so the read succeeds with 48 zero words instead of failing with
    // BadParam.
    EXPECT_EQ(read.macroArray, std::vector<std::uint16_t>(48, 0));
    EXPECT_EQ(read.nextMacro, 0);
}

// Key n has its modifier at byte 2n and its key code at byte 2n + 1, so key 15 uses bytes 30 and
// 31, the last two of the page.
TEST(ShortcutKeysOnTheKeyboard, EachKeyIsTwoBytesOfPage45) {
    SimKeyboard sim("Q4HA1E1102");
    KeyboardEntryQ3& keyboard = *sim.keyboard;
    ASSERT_TRUE(keyboard.keyboardSupport_ShortcutKey);
    const Q3_ShortcutKeyParam keys[] = {{0x11, 0x04}, {0x88, 0x3A}};
    ASSERT_EQ(keyboard.Q3_SetShortcutKeySettings(15, keys[0]), AppError::NoError);
    ASSERT_EQ(keyboard.Q3_SetShortcutKeySettings(0, keys[1]), AppError::NoError);
    const auto page = sim.romPage(45);
    EXPECT_EQ(page[30], 0x11);
    EXPECT_EQ(page[31], 0x04);
    EXPECT_EQ(page[0], 0x88);
    EXPECT_EQ(page[1], 0x3A);
    // Each set sends the page at once, so two keys on the same page cost two writes.
    EXPECT_EQ(sim.writtenPages(), (std::vector<int>{45, 45}));

    ASSERT_EQ(keyboard.loadDeviceParam(), AppError::NoError);
    Q3_ShortcutKeyParam read;
    ASSERT_EQ(keyboard.Q3_GetShortcutKeySettings(15, read), AppError::NoError);
    EXPECT_EQ(read.keyModifier, 0x11);
    EXPECT_EQ(read.keyCode, 0x04);

    sim.clearLog();
    // Key 16 would start at byte 32, beyond the page. The values 256 and -1 do not fit into one
    // byte and are refused rather than cut.
    EXPECT_EQ(keyboard.Q3_SetShortcutKeySettings(16, keys[0]), AppError::BadParam);
    EXPECT_EQ(keyboard.Q3_SetShortcutKeySettings(3, {256, 4}), AppError::BadParam);
    EXPECT_EQ(keyboard.Q3_SetShortcutKeySettings(3, {1, -1}), AppError::BadParam);
    EXPECT_EQ(keyboard.Q3_GetShortcutKeySettings(16, read), AppError::BadParam);
    // The modifier was 0x11 from the read of key 15, so 0 shows that the refused read cleared it.
    EXPECT_EQ(read.keyModifier, 0);
    EXPECT_TRUE(sim.writtenPages().empty());
}

}  // namespace
}  // namespace kalvero::test
