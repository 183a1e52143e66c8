/*
 * Checks the two-surface memory map in plain memory, with no keyboard involved. Values go in
 * through the typed setters or as raw bytes through storeRead, and come back through the typed
 * getters or as whole edit and default copies. Pages are 32 bytes, and typed indexes count in
 * units of the value's own size. The change test relies on the edit and default copies being held
 * apart, since a page is offered for writing only while the two differ.
 */
#include <gtest/gtest.h>

#include "CommonSource/Device/Q3MemoryMap.h"

namespace kalvero {
namespace {

constexpr auto ROM = Q3_MemorySurface::ROM;
constexpr auto RAM = Q3_MemorySurface::RAM;

TEST(Q3MemoryMap, WordsAreBigEndianOnBothSurfaces) {
    Q3MemoryMap map;
    for (const auto surface : {ROM, RAM}) {
        // Page 5 starts at byte 5 * 32 = 160, and word 3 lies 6 bytes further, so the value must
        // land in bytes 166 and 167.
        ASSERT_EQ(map.SetMemoryMapWord(surface, 5, 3, 0x1234), AppError::NoError);
        const auto copy = surface == ROM ? map.EditMemoryMapROM() : map.EditMemoryMapRAM();
        EXPECT_EQ(copy[166], 0x12);
        EXPECT_EQ(copy[167], 0x34);
        EXPECT_EQ(map.RefMemoryMapWord(surface, 5, 3), 0x1234);
    }
    // The counters: page 128, index 1 is bytes 4100 to 4103.
    const std::uint8_t counter[] = {0, 0, 0, 0, 0x01, 0x02, 0x03, 0x04};
    // The first four bytes fill double word 0, so the getter has to step over them to reach index
    // 1.
    ASSERT_EQ(map.storeRead(RAM, 128, counter, true), AppError::NoError);
    EXPECT_EQ(map.RefMemoryMapDWord(RAM, 128, 1), 0x01020304u);
}

TEST(Q3MemoryMap, TextIsOneBytePerCharacter) {
    Q3MemoryMap map;
    std::string text;
    ASSERT_EQ(map.SetMemoryMapAscii(ROM, 40, "KALVER", 32), AppError::NoError);
    auto rom = map.EditMemoryMapROM();
    EXPECT_EQ(std::string(rom.begin() + 1280, rom.begin() + 1286), "KALVER");
    EXPECT_TRUE(std::all_of(rom.begin() + 1286, rom.begin() + 1312, [](auto b) { return b == 0; }));

    EXPECT_EQ(map.SetMemoryMapAscii(ROM, 40, "Gr\xC3\xBC\xC3\x9F", 32), AppError::BadParam);
    map.RefMemoryMapAscii(ROM, 40, text, 32);
    EXPECT_EQ(text, "KALVER");  // unchanged

    // The limit of 4 cuts the text to "Seve". Reading 32 bytes then gives no "ER" from the earlier
    // "KALVER", so a shorter text must not leave old characters readable behind it.
    ASSERT_EQ(map.SetMemoryMapAscii(ROM, 40, "Seventy", 4), AppError::NoError);
    map.RefMemoryMapAscii(ROM, 40, text, 32);
    EXPECT_EQ(text, "Seve");
    map.RefMemoryMapAscii(ROM, 40, text, 2);
    EXPECT_EQ(text, "Se");
    map.RefMemoryMapAscii(ROM, 40, text, 0);
    EXPECT_EQ(text, "");

    // Bytes 0x80..0xFF read as U+0080..U+00FF.
    const std::uint8_t latin[] = {'A', 0xE9, 0};
    map.storeRead(ROM, 41, latin, true);
    map.RefMemoryMapAscii(ROM, 41, text, 32);
    EXPECT_EQ(text, "A\xC3\xA9");
}

TEST(Q3MemoryMap, OnlyChangedPagesAreOffered) {
    Q3MemoryMap map;
    EXPECT_TRUE(map.changedRomPage(48).empty());
    map.SetMemoryMapByte(ROM, 48, 0, 0);  // same value again
    EXPECT_TRUE(map.changedRomPage(48).empty());
    map.SetMemoryMapByte(ROM, 48, 0, 5);
    const auto page = map.changedRomPage(48);
    ASSERT_EQ(page.size(), 32u);
    EXPECT_EQ(page[0], 5);
    // Making the offered bytes the default brings both copies level, so the page stops being
    // offered.
    map.setDefaultRomPage(48, page);
    EXPECT_TRUE(map.changedRomPage(48).empty());
}

TEST(Q3MemoryMap, AddressesOutsideTheMapAreRefused) {
    Q3MemoryMap map;
    struct Case {
        Q3_MemorySurface surface;
        int page;
        int offset;
    };
    // The last pages are ROM 191 and RAM 160, and offset 32 is one past the end of a page.
    const Case cases[] = {{ROM, 192, 0}, {ROM, -1, 0},   {ROM, 191, 32}, {RAM, 161, 0},
                          {RAM, 255, 0}, {RAM, 160, 32}, {ROM, 0, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(map.SetMemoryMapByte(c.surface, c.page, c.offset, 1), AppError::BadParam)
            << c.page << "/" << c.offset;
        EXPECT_EQ(map.RefMemoryMapByte(c.surface, c.page, c.offset), 0);
    }
    EXPECT_EQ(map.SetMemoryMapByte(ROM, 0, 0, 256), AppError::BadParam);
    EXPECT_EQ(map.SetMemoryMapByte(ROM, 0, 0, -1), AppError::BadParam);
    // Word 16 and double word 8 both start at byte 32, just past the last RAM page.
    EXPECT_EQ(map.SetMemoryMapWord(RAM, 160, 16, 1), AppError::BadParam);
    EXPECT_EQ(map.RefMemoryMapDWord(RAM, 160, 8), 0u);
    EXPECT_EQ(map.SetMemoryMapAscii(ROM, 192, "x", 1), AppError::BadParam);
    const std::uint8_t one[] = {7};
    EXPECT_EQ(map.storeRead(RAM, 161, one, true), AppError::BadParam);
    // A read of one byte changes only the first byte of the item, in both copies.
    map.SetMemoryMapByte(RAM, 159, 1, 9);
    ASSERT_EQ(map.storeRead(RAM, 159, one, true), AppError::NoError);
    EXPECT_EQ(map.DefalutMemoryMapRAM()[159 * 32], 7);
    EXPECT_EQ(map.EditMemoryMapRAM()[159 * 32], 7);
    EXPECT_EQ(map.EditMemoryMapRAM()[159 * 32 + 1], 9);
}

}  // namespace
}  // namespace kalvero
