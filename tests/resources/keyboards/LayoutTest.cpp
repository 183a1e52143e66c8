/*
 * Checks the built-in keyboard layouts as data: key numbers, placement, LEDs, and the choice of a
 * layout by letter or by family. Some letters are shared by several families, while the Y1 has a
 * layout of its own that takes the place of the shared one. The remaining tests cover the text
 * parser, the conversion from key units to points, and the way a model number leads to its family.
 * They only read the catalogue, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <set>

#include "resources/keyboards/LayoutCatalog.h"

namespace kalvero::layouts {
namespace {

TEST(Layouts, EveryLayoutLetterIsBuiltInAndWellFormed) {
    const std::string letters = "ABCDEFGHIJK";
    // The size check and the lookup of each letter belong together: the first catches surplus
    // layouts, the second missing ones.
    ASSERT_EQ(LayoutCatalog::layouts().size(), letters.size());
    for (char letter : letters) {
        const KeyboardLayout* layout = LayoutCatalog::forLetter(letter);
        ASSERT_NE(layout, nullptr) << letter;
        std::set<int> numbers;
        for (const LayoutKey& key : layout->keys()) {
            EXPECT_GE(key.number, 1);
            EXPECT_LE(key.number, 127);
            // The set drops duplicates, so its size equals the number of keys only if no number
            // occurs twice in the layout.
            numbers.insert(key.number);
            for (const UnitRect& r : key.rects) {
                // Every key lies inside the key field.
                EXPECT_GE(r.x, 0) << key.name;
                // The small tolerance absorbs floating-point rounding: 0.1 + 0.2, for example,
                // comes out slightly above 0.3 and would fail an exact comparison at the right
                // edge.
                EXPECT_LE(r.x + r.width, layout->widthUnits() + 1e-9) << letter << key.name;
                EXPECT_LE(r.y + r.height, layout->heightUnits() + 1e-9) << letter << key.name;
            }
        }
        EXPECT_EQ(numbers.size(), layout->keys().size()) << letter;
        EXPECT_EQ(layout->leds().size(), 3u);
    }
    EXPECT_EQ(LayoutCatalog::forLetter('L'), nullptr);
}

TEST(Layouts, TheY1PadNumbersItsKeysWithinTheFirst32) {
    ASSERT_EQ(LayoutCatalog::familyLayouts().size(), 1u);
    const KeyboardFamily& y1 = *LayoutCatalog::family("Y10");
    const KeyboardLayout* pad = LayoutCatalog::layoutFor(y1, 'D');
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->family(), "Y10");
    EXPECT_EQ(pad->keys().size(), 32u);
    std::set<int> numbers;
    for (const LayoutKey& key : pad->keys()) {
        numbers.insert(key.number);
    }
    // With 32 distinct numbers, a smallest of 1 and a largest of 32, the pad uses every number in
    // that range without a gap. The set is sorted, so its two ends give the extremes.
    EXPECT_EQ(numbers.size(), 32u);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 32);
    // Not built in the letters the pictures have no Y1 for; other families
    // keep the shared layouts.
    EXPECT_EQ(LayoutCatalog::layoutFor(y1, 'A'), nullptr);
    // Layout B exists in the shared catalogue, but a family that does not offer the letter gets
    // null instead of falling back to it.
    EXPECT_EQ(LayoutCatalog::layoutFor(*LayoutCatalog::family("W10"), 'B'), nullptr);
    // The pointers are compared, so the family must hand out the very object of the shared
    // catalogue and not an equal copy.
    EXPECT_EQ(LayoutCatalog::layoutFor(*LayoutCatalog::family("Q40"), 'D'),
              LayoutCatalog::forLetter('D'));
}

TEST(Layouts, KeysDoNotOverlap) {
    std::vector<KeyboardLayout> every = LayoutCatalog::layouts();
    every.insert(every.end(), LayoutCatalog::familyLayouts().begin(),
                 LayoutCatalog::familyLayouts().end());
    for (const KeyboardLayout& layout : every) {
        std::vector<UnitRect> all;
        // Rectangles of one key go into the same list as those of its neighbours, so a key made of
        // several rectangles may not overlap itself either.
        for (const LayoutKey& key : layout.keys()) {
            all.insert(all.end(), key.rects.begin(), key.rects.end());
        }
        for (std::size_t i = 0; i < all.size(); ++i) {
            // Starting at i + 1 tests each pair once and never a rectangle against itself.
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                const UnitRect& a = all[i];
                const UnitRect& b = all[j];
                // Two rectangles overlap only if they do so in both directions. Touching edges are
                // allowed: with a at x 0 and width 1, and b at x 1, the test 1 < 1 - 1e-9 is
                // false.
                const bool overlap = a.x < b.x + b.width - 1e-9 && b.x < a.x + a.width - 1e-9 &&
                                     a.y < b.y + b.height - 1e-9 && b.y < a.y + a.height - 1e-9;
                EXPECT_FALSE(overlap) << layout.letter() << " rect " << i << " and " << j;
            }
        }
    }
}

// Key numbers are places on the key matrix, the same in every layout, so that
// presets written by key number (the Mac keymaps) reach the intended keys.
TEST(Layouts, KeyNumbersAreMatrixPlaces) {
    struct Case {
        char letter;
        int number;
        unsigned usage;
    };
    // The number stays with the place while the usage there may vary by layout. Numbers 60 and 68
    // carry 0xE2 and 0xE3 in layout A but the reverse in layout H, whereas 62 gives 0xE6 in both A
    // and B.
    const Case cases[] = {
        {'A', 1, 0x35},    {'A', 15, 0x2A}, {'A', 16, 0x2B}, {'A', 30, 0x39},   {'A', 43, 0x28},
        {'A', 44, 0xE1},   {'A', 57, 0xE5}, {'A', 58, 0xE0}, {'A', 60, 0xE2},   {'A', 62, 0xE6},
        {'A', 64, 0x1000}, {'A', 65, 0x8B}, {'A', 66, 0x8A}, {'A', 67, 0x88},   {'A', 68, 0xE3},
        {'A', 70, 0xE4},   {'A', 75, 0x49}, {'A', 90, 0x53}, {'A', 110, 0x29},  {'A', 124, 0x46},
        {'B', 29, 0x31},   {'B', 62, 0xE6}, {'B', 64, 0x65}, {'B', 69, 0x1000}, {'B', 126, 0x48},
        {'D', 30, 0x39},   {'D', 58, 0xE0}, {'H', 60, 0xE3}, {'H', 68, 0xE2},   {'E', 66, 0x90},
        {'E', 67, 0xE7},   {'I', 63, 0x2C},
    };
    for (const Case& c : cases) {
        const KeyboardLayout* layout = LayoutCatalog::forLetter(c.letter);
        ASSERT_NE(layout, nullptr);
        const LayoutKey* key = layout->keyByNumber(c.number);
        ASSERT_NE(key, nullptr) << c.letter << " " << c.number;
        EXPECT_EQ(key->usage, c.usage) << c.letter << " " << c.number << " " << key->name;
    }
}

TEST(Layouts, ParserRejectsMalformedSources) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // Each source breaks one rule and names a fragment of the message expected for it. In the
    // "twice" case the second key also lies outside the 1 by 1 field, but the repeated number is
    // what has to be reported.
    const Case cases[] = {
        {"layout A JPFull\nsize 1 1\nkey 0 0x4 0 0 1 1 A\n", "1..127"},
        {"layout A JPFull\nsize 1 1\nkey 1 0x4 0 0 1 1 A\nkey 1 0x5 1 0 1 1 B\n", "twice"},
        {"layout A JPFull\nsize 1 1\nkey 1 zz 0 0 1 1 A\n", "expected: key"},
        {"layout A JPFull\nsize 1 1\nrect 0 0 1 1\n", "after a key"},
        {"layout A JPFull\nsize 1 1\nwhat 1\n", "unknown line"},
        {"size 1 1\nkey 1 0x4 0 0 1 1 A\n", "needs a layout line"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(KeyboardLayout::parse(c.text, error).has_value()) << c.text;
        // Only the fragment is searched for, so the rest of the message can be reworded without
        // breaking the test.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(Layouts, GeometryInPoints) {
    const KeyboardLayout* tkl = LayoutCatalog::forLetter('C');
    ASSERT_NE(tkl, nullptr);
    // A tenkeyless body at twice the point size is 1538 x 662 pixels, its panel
    // 1170 x 502 pixels at (184, 80).
    const PointRect panel = tkl->panel();
    EXPECT_DOUBLE_EQ(panel.x * 2, 184);
    EXPECT_DOUBLE_EQ(panel.y * 2, 80);
    EXPECT_DOUBLE_EQ(panel.width * 2, 1170);
    EXPECT_DOUBLE_EQ(panel.height * 2, 502);
    EXPECT_DOUBLE_EQ(tkl->body().width * 2, 1538);
    const PointRect esc = tkl->keyFrame(tkl->keyByNumber(1)->rects.front());
    // The first key starts 1.5 points inside the panel's left edge at 92, which puts it at 93.5.
    EXPECT_DOUBLE_EQ(esc.x, 92 + 0.5 + 1);
    EXPECT_DOUBLE_EQ(esc.width, 30);
    const PointRect top = tkl->keytop(tkl->keyByNumber(1)->rects.front());
    // The keytop must be strictly narrower than the key's frame, with room left on both sides.
    EXPECT_GT(top.x, esc.x);
    EXPECT_LT(top.x + top.width, esc.x + esc.width);
}

TEST(Layouts, FamiliesAndModelNumbers) {
    ASSERT_EQ(LayoutCatalog::families().size(), 5u);
    struct Case {
        const char* model;
        const char* family;
    };
    // The first two characters are not enough to tell the families apart: "Q3S" and "Q3U" lead to
    // different ones.
    const Case cases[] = {{"Q3SB110201", "Q3S"},
                          {"Q3UB110201", "Q30"},
                          {"Q4HA110101", "Q40"},
                          {"W1HC110101", "W10"},
                          {"Y1HA110101", "Y10"}};
    for (const Case& c : cases) {
        const KeyboardFamily* f = LayoutCatalog::familyOfModel(c.model);
        ASSERT_NE(f, nullptr) << c.model;
        EXPECT_EQ(f->code, c.family);
        EXPECT_GE(f->productID, 0x300u);
        EXPECT_LE(f->productID, 0x330u);
    }
    EXPECT_EQ(LayoutCatalog::familyOfModel("KB1234"), nullptr);
    // A model number shorter than a family prefix must give null, just like an unknown one.
    EXPECT_EQ(LayoutCatalog::familyOfModel("Q"), nullptr);
}

}  // namespace
}  // namespace kalvero::layouts
