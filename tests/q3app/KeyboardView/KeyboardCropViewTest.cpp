/*
 * Exercises KeyboardCropView on the fixture's keyboard: setCrop takes two points, marks the keys
 * they hit in the keyboard's own key list and records rectangle numbers, and rendering then draws
 * frames around the result. What is drawn also depends on the AppParam statics for the current tab
 * and the metered key, so the drawing tests set the tab before they render. Clicks are crops whose
 * two points are equal.
 */
#include "CommonSource/Device/MouseEntry.h"
#include "KeyboardFixture.h"
#include "q3app/KeyboardView/KeyboardCropView.h"

namespace kalvero::test {
using namespace kalvero::q3;
namespace {

using platform::Point;

class KeyboardCropViewTest : public KeyboardFixture {
  protected:
    void SetUp() override {
        KeyboardFixture::SetUp();
        crop.resize(kWidth, kHeight);
        // The keyboard area fills the whole widget, so the view adds no offset between the two.
        crop.keyboardRect = rect(0, 0, kWidth, kHeight);
    }

    // Reads the flags on the keyboard, not a list in the view, so codes come back in key list
    // order whatever the click order was.
    std::vector<int> selectedKeys() {
        std::vector<int> codes;
        for (const auto& k : keyboard->keytopList) {
            if (k.select) {
                codes.push_back(k.code);
            }
        }
        return codes;
    }

    KeyboardCropView crop;
};

TEST_F(KeyboardCropViewTest, ClicksSelectTheFirstKeyUnderThePoint) {
    EXPECT_FALSE(crop.setCrop(Point{5, 5}, Point{5, 5}));  // between keys
    EXPECT_TRUE(selectedKeys().empty());

    // Keys 7 and 8 overlap from x 50 to 70: the first in list order wins.
    EXPECT_TRUE(crop.setCrop(Point{60, 40}, Point{60, 40}));
    EXPECT_EQ(selectedKeys(), std::vector<int>{7});
    // The LED window listed first keeps its rectangle number: key 7's
    // rectangle is the ninth (1 LED + 5 keys + 2 Enter parts).
    EXPECT_EQ(crop._indexSetToReturn, (std::set<int>{8}));
}

TEST_F(KeyboardCropViewTest, ASecondCropKeepsTheSelectionButMarksTheKey) {
    AppParam::functionTabSelect = FunctionTab::ApcSetting;
    crop.setCrop(Point{30, 120}, Point{30, 120});
    EXPECT_EQ(AppParam::kyboard_ScanStroke, 1);
    EXPECT_TRUE(crop.setCrop(Point{70, 120}, Point{70, 120}));
    // Rectangle 1 is key 1's, as the LED window holds 0. The set and the scan stroke therefore
    // stay with the first click, while key 2 only gains its select flag.
    EXPECT_EQ(crop._indexSetToReturn, (std::set<int>{1}));
    EXPECT_EQ(AppParam::kyboard_ScanStroke, 1);
    EXPECT_EQ(selectedKeys(), (std::vector<int>{1, 2}));
}

TEST_F(KeyboardCropViewTest, RectangleSelectsEveryKeyItTouches) {
    // Touching is enough: the drag starts at x 20, inside key 1, whose left edge is at 10.
    EXPECT_TRUE(crop.setCrop(Point{20, 110}, Point{140, 130}));
    EXPECT_EQ(selectedKeys(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(KeyboardCropViewTest, PointSearchesAndTheCursorMargin) {
    EXPECT_EQ(crop.indexeOfIntersectingPoint(Point{30, 120}), 1);
    EXPECT_EQ(crop.indexeOfIntersectingPoint(Point{8.5, 120}), std::nullopt);
    // With key 1's edge at x 10, 8.5 lies 1.5 outside and is caught by the cursor search alone;
    // 7.5 lies 2.5 outside and is past its margin.
    EXPECT_EQ(crop.indexeOfIntersectingCursolPoint(Point{8.5, 120}), 1);
    EXPECT_EQ(crop.indexeOfIntersectingCursolPoint(Point{7.5, 120}), std::nullopt);
    // Another kind of device has no keys.
    AppParam::setDevice(std::make_shared<MouseEntry>());
    EXPECT_EQ(crop.indexeOfIntersectingPoint(Point{30, 120}), std::nullopt);
    EXPECT_FALSE(crop.setCrop(Point{30, 120}, Point{30, 120}));
}

struct FrameColourCase {
    FunctionTab tab;
    Q3_KeyboardColor keytop;
    QColor expected;
};

TEST_F(KeyboardCropViewTest, FrameColourByTabAndKeytop) {
    // On the key mapping tab only black keytops change the frame, to a nearly opaque white. The
    // dashboard's colour is fully transparent.
    const FrameColourCase cases[] = {
        {FunctionTab::KeyMapping, Q3_KeyboardColor::White, QColor(128, 192, 255, 255)},
        {FunctionTab::KeyMapping, Q3_KeyboardColor::Ivory, QColor(128, 192, 255, 255)},
        {FunctionTab::KeyMapping, Q3_KeyboardColor::Brown, QColor(128, 192, 255, 255)},
        {FunctionTab::KeyMapping, Q3_KeyboardColor::Black, QColor(255, 255, 255, 240)},
        {FunctionTab::ApcSetting, Q3_KeyboardColor::White, QColor(64, 128, 255, 224)},
        {FunctionTab::MyKalvero, Q3_KeyboardColor::White, QColor(0, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        AppParam::functionTabSelect = c.tab;
        keyboard->keyboardKeytopColor = c.keytop;
        EXPECT_EQ(KeyboardCropView::cropFrameColor(*keyboard).rgba(), c.expected.rgba());
    }
}

TEST_F(KeyboardCropViewTest, FramesTheSelectionAndTheMeteredKey) {
    AppParam::functionTabSelect = FunctionTab::ApcSetting;
    // Key 3 starts at x 90, so its frame is looked for one pixel to the left; the same spot beside
    // key 1 must stay empty.
    AppParam::kyboard_ScanStroke = 3;
    const QColor frame(64, 128, 255, 224);
    // Nothing selected: the metered key alone is framed, just outside its edge.
    QImage image = renderToPng(crop, "crop-metered");
    EXPECT_TRUE(pixelIs(image, at(90, 120).x() - 1, at(90, 120).y(), frame, 6));
    EXPECT_EQ(image.pixelColor(at(10, 120).x() - 1, at(10, 120).y()).alpha(), 0);
    EXPECT_EQ(image.pixelColor(centreOf(3)).alpha(), 0);  // the key itself stays clear

    // The Enter in the selection: the square outline style, a band outside the keys.
    crop.setCrop(Point{250, 120}, Point{250, 120});
    image = renderToPng(crop, "crop-enter");
    EXPECT_TRUE(pixelIs(image, at(281, 120).x(), at(281, 120).y(), frame, 6));
    EXPECT_EQ(image.pixelColor(at(250, 120)).alpha(), 0);
    EXPECT_EQ(image.pixelColor(at(250, 100)).alpha(), 0);  // the joint is inside the shape
}

TEST_F(KeyboardCropViewTest, NothingOnTheDashboardOrThePreview) {
    // A key is selected first, so the empty pictures below come from the tab and the preview flag,
    // not from a missing selection.
    crop.setCrop(Point{30, 120}, Point{30, 120});
    AppParam::functionTabSelect = FunctionTab::MyKalvero;
    EXPECT_TRUE(inkBox(renderToPng(crop, "crop-dashboard"), crop.rect()).isNull());
    // This tab does have a visible frame colour, which leaves the preview flag as the reason
    // nothing is drawn.
    AppParam::functionTabSelect = FunctionTab::KeyMapping;
    crop.previewModeDraw = true;
    EXPECT_TRUE(inkBox(renderToPng(crop, "crop-preview"), crop.rect()).isNull());
}

}  // namespace
}  // namespace kalvero::test
