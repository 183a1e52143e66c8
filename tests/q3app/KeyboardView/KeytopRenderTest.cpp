/*
 * Renders the key overlay to an image and probes its pixels: whether a key has ink, where the ink
 * lies and which colour a point shows. The overlay is given only its size and, for previews, a
 * flag. What it draws comes from AppParam, the installed device and that device's memory map, so a
 * test sets these first and renders afterwards. The selected tab decides between labels, heat
 * discs and levels, and KeymapMode::Image leaves the labels out so that colours can be probed
 * alone.
 */
#include <QColor>

#include "KeyboardFixture.h"
#include "platform/ui/QtColor.h"
#include "q3app/KeyboardView/ApcUserCustom.h"
#include "q3app/KeyboardView/KeyboardIlluminationView.h"

namespace kalvero::test {
using namespace kalvero::q3;
namespace {

class KeytopRenderTest : public KeyboardFixture {
  protected:
    // Each call uses a new overlay, so nothing drawn or cached for an earlier picture can show up
    // in the next. It has the size of the fixture's picture, which lets key coordinates serve as
    // pixel coordinates once y is flipped.
    QImage render(const std::string& name) {
        KeyboardIlluminationView overlay;
        overlay.resize(kWidth, kHeight);
        return renderToPng(overlay, name);
    }

    // The label area of a key (its first keytop), in view coordinates.
    QRect keytopArea(int code) {
        // The upper edge in the image comes from the far end of the y-up rectangle. Key 1 has its
        // top at (12, 102), 36 by 36, so the area starts at y = 200 - 138 = 62.
        const auto& k = keyNumbered(code).keytop.front();
        return QRect(static_cast<int>(k.origin.x),
                     kHeight - static_cast<int>(k.origin.y + k.size.height),
                     static_cast<int>(k.size.width), static_cast<int>(k.size.height));
    }
};

// First pages of surface A's two sides. The word of a key sits at its number minus 1 from there.
constexpr int kNormalA = 64;
constexpr int kFunctionA = 72;

// The position is measured from the ink itself: at most 5 pixels below the upper edge of the key
// top, and on Y1 within 3 pixels of its middle.
TEST_F(KeytopRenderTest, LettersSitAtTheTopExceptOnY1) {
    AppParam::functionTabSelect = FunctionTab::KeyMapping;
    setKeymapWord(kNormalA, 1, 0x0004);
    const QRect area = keytopArea(1);
    const QRect top = inkBox(render("labels-top"), area);
    ASSERT_FALSE(top.isNull());
    EXPECT_LT(top.top() - area.top(), 6);

    keyboard->keyboardSeries = Q3_KeyboardSeries::Y1;
    const QRect centred = inkBox(render("labels-y1"), area);
    ASSERT_FALSE(centred.isNull());
    EXPECT_NEAR(centred.center().y(), area.center().y(), 3);
}

// One picture covers all the cases, each on its own key. The function side's word decides the
// label, except on key 1, where Fn on the normal side shows through although its function word is
// 0. Key 5 has no word on either side and stays blank.
TEST_F(KeytopRenderTest, LabelsFollowSideModeAndAssignment) {
    AppParam::functionTabSelect = FunctionTab::KeyMapping;
    setKeymapWord(kNormalA, 1, 0x1000);  // Fn on the normal side keeps its label
    setKeymapWord(kNormalA, 2, 0x0005);
    setKeymapWord(kFunctionA, 2, 0x1000);  // Fn only on the function side: none
    setKeymapWord(kNormalA, 3, 0x0006);
    setKeymapWord(kFunctionA, 3, 0x0029);
    setKeymapWord(kNormalA, 4, 0x0007);
    setKeymapWord(kFunctionA, 4, 0x00AB);  // no vocabulary item: hexadecimal
    setKeymapWord(kNormalA, 200, 0x0007);  // outside the tables: never read
    AppParam::keymapDispSide = KeymapSide::Function;
    const QImage image = render("labels-function-side");
    EXPECT_FALSE(inkBox(image, keytopArea(1)).isNull());
    EXPECT_TRUE(inkBox(image, keytopArea(2)).isNull());
    EXPECT_FALSE(inkBox(image, keytopArea(3)).isNull());
    EXPECT_FALSE(inkBox(image, keytopArea(4)).isNull());
    EXPECT_TRUE(inkBox(image, keytopArea(5)).isNull());  // word 0
    EXPECT_TRUE(inkBox(image, keytopArea(200)).isNull());

    // The words are still set, so the empty picture comes from the mode alone.
    AppParam::keymapDispMode = KeymapMode::Image;
    EXPECT_TRUE(inkBox(render("labels-image-mode"), QRect(0, 0, kWidth, kHeight)).isNull());
}

// The 56 points are the 60 of the frame less 2 on either side. Key 8 carries a single letter and
// supplies the height of one line, so the comparison is made against the font in use.
TEST_F(KeytopRenderTest, LongAdjustedLabelBreaksIntoTwoLines) {
    AppParam::functionTabSelect = FunctionTab::KeyMapping;
    // Keys 7 and 8 are 56 points wide at the top: a long three-word label breaks.
    setKeymapWord(kNormalA, 7, 226);
    setKeymapWord(kNormalA, 8, 0x0004);
    const QImage image = render("labels-two-lines");
    const QRect twoLines = inkBox(image, keytopArea(7));
    const QRect oneLine = inkBox(image, keytopArea(8));
    ASSERT_FALSE(twoLines.isNull());
    ASSERT_FALSE(oneLine.isNull());
    EXPECT_GT(twoLines.height(), oneLine.height() + 5);
}

struct HeatCase {
    const char* name;
    std::vector<std::pair<int, std::uint32_t>> counters;
    int probedKey;
    QColor expected;  // alpha 127 over nothing
};

// Colours run from blue for the lowest count over green to red for the highest: of 1, 2 and 3 the
// 2 lies halfway and is green. A single count has no range and is green too. Keys with count 0
// stay out of the range; otherwise the 1 beside a 3 would not be pure blue.
TEST_F(KeytopRenderTest, HeatMapDiscs) {
    AppParam::functionTabSelect = FunctionTab::MyKalvero;
    AppParam::keymapDispMode = KeymapMode::Image;
    const HeatCase cases[] = {
        {"heat-single", {{1, 7}}, 1, QColor(0, 255, 0, 127)},
        {"heat-low", {{1, 1}, {3, 3}}, 1, QColor(0, 0, 255, 127)},
        {"heat-high", {{1, 1}, {3, 3}}, 3, QColor(255, 0, 0, 127)},
        {"heat-middle", {{1, 1}, {2, 2}, {5, 3}}, 2, QColor(0, 255, 0, 127)},
    };
    for (const auto& c : cases) {
        // The counters live in the keyboard and outlast a case, so they are cleared before the
        // next one sets its own.
        for (int code = 1; code <= 8; ++code) {
            setCounter(code, 0);
        }
        for (const auto& [code, count] : c.counters) {
            setCounter(code, count);
        }
        const QImage image = render(c.name);
        EXPECT_TRUE(
            pixelIs(image, centreOf(c.probedKey).x(), centreOf(c.probedKey).y(), c.expected, 4))
            << c.name;
    }
    for (int code = 1; code <= 8; ++code) {
        setCounter(code, 0);
    }
    EXPECT_TRUE(inkBox(render("heat-none"), QRect(0, 0, kWidth, kHeight)).isNull());
}

// Under ApcLevelCollective the keyboard's own level colours the keys, not the levels stored with
// each key. A selected key shows the paint colour instead, so key 2 differs from its neighbours.
TEST_F(KeytopRenderTest, CollectiveLevelFillsKeysAndSelectionTakesPaintColour) {
    AppParam::functionTabSelect = FunctionTab::ApcSetting;
    AppParam::keymapDispMode = KeymapMode::Image;
    AppParam::keyDrawMode = KeyDrawFrom::ApcLevelCollective;
    keyboard->apcLevel = ApcLevel::Level3;
    AppParam::paintColor = AppParam::ColorButtonApcLevel1;
    keyNumbered(2).select = true;
    const QImage image = render("apc-collective");
    const QColor level3 = platform::toQColor(AppParam::ColorButtonApcLevel3);
    EXPECT_TRUE(pixelIs(image, centreOf(1).x(), centreOf(1).y(), level3, 4));
    EXPECT_TRUE(pixelIs(image, centreOf(2).x(), centreOf(2).y(),
                        platform::toQColor(AppParam::ColorButtonApcLevel1), 4));
    EXPECT_EQ(image.pixelColor(at(370, 175)).alpha(), 0);  // the LED window stays clear
    // The Enter's two parts are one shape: filled across their joint.
    EXPECT_TRUE(pixelIs(image, at(233, 101).x(), at(233, 101).y(), level3, 4));
    EXPECT_TRUE(pixelIs(image, at(255, 70).x(), at(255, 70).y(), level3, 4));
}

// Separate2 reads apcLevel[1], and User05 takes word 4 on page 5, its number minus 1. The value
// 250 written there must give the same colour as apcStrokeToRGB(250, 0.5).
TEST_F(KeytopRenderTest, UserLevelsTakeTheirStrokeColour) {
    AppParam::functionTabSelect = FunctionTab::ApcSetting;
    AppParam::keymapDispMode = KeymapMode::Image;
    AppParam::keyDrawMode = KeyDrawFrom::ApcLevelSeparate2;
    keyboard->keyboardSupport_3rdGenAPC = true;
    keyboard->SetMemoryMapWord(Q3_MemorySurface::ROM, 5, 4, 250);  // user level 5: 2.5 mm
    keyNumbered(1).apcLevel[1] = ApcLevel::User05;
    keyNumbered(3).apcLevel[1] = ApcLevel::Level2;    // no user level: clear here
    keyNumbered(200).apcLevel[1] = ApcLevel::User05;  // outside the tables: no level
    const QImage image = render("apc-user-levels");
    // The probe lies 8 pixels above the centre, away from the level's number in the lower right
    // corner.
    EXPECT_TRUE(pixelIs(image, centreOf(1).x(), centreOf(1).y() - 8,
                        platform::toQColor(ApcUserCustom::apcStrokeToRGB(250, 0.5)), 4));
    // The level's number sits in the lower right corner of the key top.
    const QRect numberCorner(centreOf(1).x() + 4, centreOf(1).y() + 4, 14, 14);
    // Looks for a pixel near the text colour, since smoothed edges blend the digits with the level
    // colour behind them.
    EXPECT_TRUE(containsInk(
        image, numberCorner,
        platform::toQColor(keyboard->Q3_APCTextColorToNSColor(keyboard->keyboardKeytopColor))));
    EXPECT_EQ(image.pixelColor(centreOf(3)).alpha(), 0);
    EXPECT_EQ(image.pixelColor(centreOf(200)).alpha(), 0);
}

// Key colours are off after the reset, and no line sets them before the last step. The overlay is
// in preview mode, so this switch wins over a level that would otherwise fill every key. One
// overlay serves all three pictures and has to read the parameters anew for each.
TEST_F(KeytopRenderTest, PreviewWithKeyColoursOffDrawsNoLevels) {
    AppParam::functionTabSelect = FunctionTab::ApcSetting;
    AppParam::keymapDispMode = KeymapMode::Image;
    AppParam::keyDrawMode = KeyDrawFrom::ApcLevelCollective;
    keyboard->apcLevel = ApcLevel::Level3;
    AppParam::previewMode = AppParam::PreviewMode::Apc;
    AppParam::previewDrawKeyMap = KeymapMode::Image;
    KeyboardIlluminationView overlay;
    overlay.resize(kWidth, kHeight);
    overlay.previewModeDraw = true;
    EXPECT_TRUE(inkBox(renderToPng(overlay, "apc-preview-off"), overlay.rect()).isNull());

    // The heat-map preview alike.
    AppParam::functionTabSelect = FunctionTab::MyKalvero;
    AppParam::previewMode = AppParam::PreviewMode::Heatmap;
    setCounter(1, 5);
    EXPECT_TRUE(inkBox(renderToPng(overlay, "heat-preview-off"), overlay.rect()).isNull());
    // The count and the tab stay as they were, so the disc that appears now shows that the switch,
    // not a lack of data, kept the picture before it empty.
    AppParam::previewDrawKeyColor = true;
    EXPECT_FALSE(inkBox(renderToPng(overlay, "heat-preview-on"), overlay.rect()).isNull());
}

// The Enter has two rectangles and both must be tinted: (255, 120) lies in the upper one, (255,
// 70) in the lower. Labels are off, so what is found there is the highlight, and an unselected key
// stays fully transparent.
TEST_F(KeytopRenderTest, RemapHighlightOnTheSelectedKey) {
    AppParam::functionTabSelect = FunctionTab::KeyMapping;
    AppParam::keymapDispMode = KeymapMode::Image;
    keyNumbered(6).select = true;
    const QImage image = render("remap-highlight");
    EXPECT_GT(image.pixelColor(at(255, 120)).alpha(), 64);
    EXPECT_GT(image.pixelColor(at(255, 70)).alpha(), 64);
    EXPECT_EQ(image.pixelColor(centreOf(1)).alpha(), 0);
}

}  // namespace
}  // namespace kalvero::test
