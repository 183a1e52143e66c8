/*
 * Tests the keyboard picture: picking keys with the mouse, the colour plane and the outline around
 * picked keys. The fixture builds a small keyboard, makes it the device in AppParam and hangs a
 * recorder on the view as its delegate. A pick runs through mouseDown, mouseDragged and mouseUp,
 * and the recorder notes the selected keys when the view reports the end. The drawing tests set
 * key fields and AppParam modes directly, then grab a plane and look at single pixels. Coordinates
 * handed to the view have y pointing up, while those of grabbed images point down.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <memory>
#include <vector>

#include "q2app/Device/KeyboardEntry.h"
#include "q2app/Device/MouseEntry.h"
#include "q2app/KeyboardView/KeyboardCropView.h"
#include "q2app/KeyboardView/KeyboardIlluminationView.h"
#include "q2app/KeyboardView/KeyboardView.h"
#include "q2app/KeyboardView/KeyboardViewDelegate.h"
#include "q2app/Utility/AppParam.h"
#include "support/TestApplication.h"

namespace kalvero::q2::test {
namespace {

using platform::Point;
using platform::Rect;
using platform::Size;

constexpr int kWidth = 1000;
constexpr int kHeight = 560;

// Records which keys were picked when the pick ended.
struct Recorder : KeyboardViewDelegate {
    std::vector<std::vector<std::string>> picks;
    void applyKeySelect(KeyboardView*) override {
        // With a mouse as the device the cast gives null and the loop runs over an empty list, so
        // the call is still recorded, as a pick of nothing.
        auto keyboard = std::dynamic_pointer_cast<KeyboardEntry>(AppParam::device());
        std::vector<std::string> names;
        for (const auto& key : keyboard ? keyboard->keytopList : std::vector<KeytopEntry>{}) {
            if (key.select) {
                names.push_back(key.name);
            }
        }
        picks.push_back(names);
    }
};

// Keytop and frame get the same single rectangle, so hit testing and drawing work on the same
// area.
KeytopEntry key(const std::string& name, const Rect& top,
                KeytopEntryType type = KeytopEntryType::Button) {
    KeytopEntry entry;
    entry.type = type;
    entry.name = name;
    entry.keytop = {top};
    entry.frame = {top};
    return entry;
}

class KeyboardViewTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { kalvero::test::uiApplication(); }

    void SetUp() override {
        // Clears what an earlier test left in AppParam before the device, mode and colour of this
        // one are set.
        AppParam::resetForTesting();
        keyboard = std::make_shared<KeyboardEntry>();
        // Three keys in a row inside the pick area (2, 205, 996, 330), and an
        // LED, which is picked but never painted.
        keyboard->keytopList = {
            key("A", Rect{Point{100, 300}, Size{40, 40}}),
            key("B", Rect{Point{140, 300}, Size{40, 40}}),
            key("C", Rect{Point{200, 300}, Size{40, 40}}),
            key("Led", Rect{Point{300, 300}, Size{20, 20}}, KeytopEntryType::LedIndicator)};
        keyboard->cropFrameColor = platform::Color{1, 0, 0, 0.5};
        keyboard->cropFrameWidth = 2;
        AppParam::setDevice(keyboard);
        AppParam::appCropMode = CropMode::Area;
        AppParam::paintColor = platform::Color{0, 0, 1, 1};
        view = std::make_unique<KeyboardView>();
        view->resize(kWidth, kHeight);
        view->delegate = &recorder;
    }

    void TearDown() override {
        // The view holds the recorder's address, and the recorder, declared after it, would be
        // destroyed first. Dropping the view here keeps that address valid for the view's whole
        // life.
        view.reset();
        AppParam::resetForTesting();
    }

    // A press at `from`, drags through `through`, a release.
    std::vector<std::string> pick(const Point& from, const std::vector<Point>& through = {}) {
        view->mouseDown(from);
        for (const auto& point : through) {
            view->mouseDragged(point);
        }
        view->mouseUp();
        return recorder.picks.empty() ? std::vector<std::string>{"<no call>"}
                                      : recorder.picks.back();
    }

    // Grabbing paints the widget into an image without it being shown on a screen.
    QImage plane(QWidget& widget) { return widget.grab().toImage(); }

    // A point of the picture (y up) as a pixel of a grabbed plane.
    static QPoint pixel(double x, double y) {
        // The point (120, 325) becomes column 120, row 560 - 325 = 235. Fractions are cut off, so
        // x = 98.5 is column 98.
        return QPoint(static_cast<int>(x), static_cast<int>(kHeight - y));
    }

    std::shared_ptr<KeyboardEntry> keyboard;
    std::unique_ptr<KeyboardView> view;
    Recorder recorder;
};

TEST_F(KeyboardViewTest, PickRules) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* what;
        CropMode mode;
        Point from;
        std::vector<Point> through;
        Names picked;
    };
    // Keys A and B meet at x = 140, and a click there belongs to B: a key includes its left edge
    // but not its right. The drag from (110, 310) to (210, 330) spans x 110 to 210 and so reaches
    // into A, B and C. The flat drag has no height and counts as a click at its smaller x, 110,
    // inside A. The edge case spans x 185 to 200: past B, which ends at 180, and only touching C,
    // which starts at 200.
    const Case cases[] = {
        {"a click picks the key under it", CropMode::Area, {110, 310}, {}, Names{"A"}},
        {"a click on a key's left edge picks it, its right edge not",
         CropMode::Area,
         {140, 310},
         {},
         Names{"B"}},
        {"a drag picks every key it touches",
         CropMode::Area,
         {110, 310},
         {{210, 330}},
         Names{"A", "B", "C"}},
        {"a flat drag is a click at its left end",
         CropMode::Area,
         {230, 310},
         {{110, 310}},
         Names{"A"}},
        {"touching a key's edge does not pick it",
         CropMode::Area,
         {185, 290},
         {{200, 350}},
         Names{}},
        {"the LED is picked too", CropMode::AreaButton, {290, 290}, {{310, 310}}, Names{"Led"}},
        {"a drag in push-button mode keeps the first key",
         CropMode::PushButton,
         {110, 310},
         {{210, 330}},
         Names{"A"}},
    };
    for (const Case& c : cases) {
        recorder.picks.clear();
        AppParam::appCropMode = c.mode;
        EXPECT_EQ(pick(c.from, c.through), c.picked) << c.what;
        // Keys carry the selection just long enough for the delegate to read it; by the time
        // mouseUp() returns it must be gone, or the next pick would include it.
        for (const auto& entry : keyboard->keytopList) {
            EXPECT_FALSE(entry.select) << c.what << ": " << entry.name << " still picked";
        }
        EXPECT_TRUE(view->keyboardCropView->_indexSetToReturn.empty()) << c.what;
    }
}

TEST_F(KeyboardViewTest, NoPickStartsOutsideTheAreaWithoutModeOrWithTheClearColour) {
    struct Case {
        const char* what;
        CropMode mode;
        platform::Color paint;
        Point at;
    };
    // The first point has y = 100, below the area's lower edge at 205. The other two use a point
    // on key A that would pick it, so the mode or the colour alone decides.
    const Case cases[] = {
        {"outside the pick area", CropMode::Area, platform::Color{0, 0, 1, 1}, {110, 100}},
        {"crop mode None", CropMode::None, platform::Color{0, 0, 1, 1}, {110, 310}},
        {"clear paint colour", CropMode::Area, AppParam::kClear, {110, 310}},
    };
    for (const Case& c : cases) {
        recorder.picks.clear();
        AppParam::appCropMode = c.mode;
        AppParam::paintColor = c.paint;
        pick(c.at);
        EXPECT_TRUE(recorder.picks.empty()) << c.what;
        EXPECT_FALSE(view->isMouseCaptured) << c.what;
    }
}

TEST_F(KeyboardViewTest, TheColourPlanePaintsByTheTabsMode) {
    keyboard->keytopList[0].apcLevel = ApcLevel::Low;
    keyboard->keytopList[1].apcLevel = ApcLevel::High;
    keyboard->keytopList[0].lock = KeytopLock::Lock;
    // Points inside keys A and B and inside the LED, already turned into image pixels.
    const QPoint a = pixel(120, 325);
    const QPoint b = pixel(160, 325);
    const QPoint led = pixel(310, 312);

    AppParam::keyDrawMode = KeyDrawFrom::ApcLevelSeparate;
    QImage image = plane(*view->keyboardIlluminationView);
    // In this mode A's low level shows red and B's high level blue. The limits leave room for how
    // strongly a colour is blended.
    EXPECT_GT(image.pixelColor(a).red(), 150);
    EXPECT_GT(image.pixelColor(b).blue(), 150);
    EXPECT_EQ(image.pixelColor(led).alpha(), 0);

    AppParam::keyDrawMode = KeyDrawFrom::ApcLevelCollective;
    image = plane(*view->keyboardIlluminationView);
    // Key A keeps its low level but is now drawn blue, so its own level no longer decides the
    // colour.
    EXPECT_GT(image.pixelColor(a).blue(), 200);
    EXPECT_EQ(image.pixelColor(led).alpha(), 0);

    // Key lock: the locked key shows; a picked key previews its lock toggled.
    AppParam::keyDrawMode = KeyDrawFrom::KeyLock;
    keyboard->keytopList[0].select = true;
    keyboard->keytopList[1].select = true;
    image = plane(*view->keyboardIlluminationView);
    // A is locked and picked, so the preview shows it unlocked, which paints nothing. B is
    // unlocked and picked, so it shows as locked, in red.
    EXPECT_EQ(image.pixelColor(a).alpha(), 0);
    EXPECT_GT(image.pixelColor(b).red(), 150);

    // Other modes paint only picked keys, in the paint colour.
    AppParam::keyDrawMode = KeyDrawFrom::None;
    // B stays picked from the step before; it alone should be painted, in the blue set by the
    // fixture.
    keyboard->keytopList[0].select = false;
    image = plane(*view->keyboardIlluminationView);
    EXPECT_EQ(image.pixelColor(a).alpha(), 0);
    EXPECT_GT(image.pixelColor(b).blue(), 200);
}

TEST_F(KeyboardViewTest, TheOutlineIsABandAroundThePickedKeyOnly) {
    // Equal start and end points make a click, here on key A.
    ASSERT_TRUE(view->keyboardCropView->setCrop(Point{110, 310}, Point{110, 310}));
    const QImage image = plane(*view->keyboardCropView);
    // Inside the key the band is cut away; just outside it is the frame colour.
    EXPECT_EQ(image.pixelColor(pixel(120, 320)).alpha(), 0);
    // A starts at x = 100 and the frame is 2 wide, so the band covers columns 98 and 99. It is
    // drawn opaque although the frame colour has an alpha of 0.5.
    const QColor band = image.pixelColor(pixel(98.5, 320));
    EXPECT_GT(band.red(), 200);
    EXPECT_EQ(band.alpha(), 255);
    // Key B, not picked, has no band.
    EXPECT_EQ(image.pixelColor(pixel(181.5, 320)).alpha(), 0);
}

TEST_F(KeyboardViewTest, OnTheMouseNothingIsPickedButTheTabStillHearsOfThePick) {
    // Replaces the fixture's keyboard as the device; the view and its delegate stay the same.
    AppParam::setDevice(std::make_shared<MouseEntry>());
    EXPECT_EQ(pick(Point{110, 310}), std::vector<std::string>{});
    EXPECT_EQ(recorder.picks.size(), 1u);
}

}  // namespace
}  // namespace kalvero::q2::test
