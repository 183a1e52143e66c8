/*
 * Runs the mouse's tabs inside the real main window with a simulated mouse behind it. One test
 * walks through the four tabs, waits for each picture and then follows a click on red into the LED
 * picture. The other calls the sensor and LED tabs' polling directly, many times over, and checks
 * that style sheets and the count of decoded images stay as they were. Both serve the mouse before
 * start(), so the window connects it on its own.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include "CommonSource/Controls/ZTColorButton.h"
#include "q2app/FunctionTab/FunctionMLedSettingController.h"
#include "q2app/FunctionTab/FunctionMSensorSettingController.h"
#include "q2app/KeyboardView/KeyboardView.h"
#include "q2app/MainWindow/Q2WindowRig.h"

namespace kalvero::q2::test {
namespace {

class MouseTabsInWindow : public Q2WindowRig {
  protected:
    // The picture of the tab in view.
    KeyboardView* shownPicture() {
        // The views have no meta-object of their own: found by their C++ type.
        for (QWidget* widget : controller->window().findChildren<QWidget*>()) {
            // Other widgets give null; a view of a tab that is not in view fails the visibility
            // test.
            auto* view = dynamic_cast<KeyboardView*>(widget);
            if (view != nullptr && view->isVisible()) {
                return view;
            }
        }
        return nullptr;
    }
};

TEST_F(MouseTabsInWindow, EachTabShowsItsPictureAndTheLedTabItsColour) {
    serve({kMouseLine});
    start();
    ASSERT_EQ(controller->conectDeviceLocation(), kMouse);
    const std::pair<FunctionTab, const char*> tabs[] = {
        {FunctionTab::MButtonSetting, "buttons"},
        {FunctionTab::MSensorSetting, "sensor"},
        {FunctionTab::MOtherSetting, "other"},
        {FunctionTab::MLedSetting, "led"},
    };
    for (const auto& [tab, name] : tabs) {
        controller->selectFunctionTab(tab);
        // The picture may arrive after the tab switch has returned, so the loop pumps events until
        // the view has one.
        ASSERT_TRUE(pumpUntil([&] {
            const KeyboardView* picture = shownPicture();
            return picture != nullptr && picture->bodyImage;
        })) << name;
        render(controller->window(), std::string("mouse-window-") + name);
    }
    // The LED tab is in view: red goes to the mouse and shows under the
    // picture's indicator window.
    ZTColorButton* red = nullptr;
    for (QWidget* widget : controller->window().findChildren<QWidget*>()) {
        auto* button = dynamic_cast<ZTColorButton*>(widget);
        // Visibility matters, as another tab's page could hold a button of the same colour.
        if (button != nullptr && button->isVisible() &&
            button->backgroundColor == q2::AppParam::IndicatorButtonColorRed) {
            red = button;
        }
    }
    ASSERT_NE(red, nullptr);
    red->click();
    KeyboardView* picture = shownPicture();
    ASSERT_TRUE(picture && picture->bodyImage);
    // The image counts y from the top: 275 above the bottom of a 560 high picture is row 285.
    EXPECT_EQ(picture->bodyImage->pixelColor(475, 560 - 275), QColor(255, 0, 0));
    render(controller->window(), "mouse-window-led-red");
}

// The sensor and LED tabs re-read the mouse every second for as long as they
// show: what a re-read sets is set, never added to.
TEST_F(MouseTabsInWindow, ReReadsLeaveTheSwitchesAndThePictureCacheAsTheyWere) {
    serve({kMouseLine});
    start();
    auto& sensor = dynamic_cast<FunctionMSensorSettingController&>(
        controller->tabController(FunctionTab::MSensorSetting));
    auto& led = dynamic_cast<FunctionMLedSettingController&>(
        controller->tabController(FunctionTab::MLedSetting));
    std::vector<QPushButton*> switches{led.indicatorSwitch(), led.logoSwitch()};
    for (const auto& stage : sensor.stages()) {
        switches.push_back(stage.switchButton);
    }
    // Measures the length of each button's style sheet. A re-read that appended to a sheet rather
    // than setting it would make the length grow.
    const auto sheets = [&switches] {
        std::vector<qsizetype> sizes;
        for (const QPushButton* button : switches) {
            sizes.push_back(button->styleSheet().size());
        }
        return sizes;
    };
    // Both tabs are shown once before the baseline is taken, so that first-time styling and
    // decoding do not count as growth.
    for (const FunctionTab tab : {FunctionTab::MSensorSetting, FunctionTab::MLedSetting}) {
        controller->selectFunctionTab(tab);
        ASSERT_TRUE(kalvero::test::pumpPastQueue());
    }
    const auto sheetsBefore = sheets();
    const std::size_t decodedBefore = controller->mouseImages().decodedCount();
    // At one read a second this stands for nearly 17 minutes with a tab left open.
    for (int read = 0; read < 1000; ++read) {
        sensor.polingDeviceTimer();
        led.polingDeviceTimer();
    }
    EXPECT_EQ(sheets(), sheetsBefore);
    EXPECT_EQ(controller->mouseImages().decodedCount(), decodedBefore);
}

}  // namespace
}  // namespace kalvero::q2::test
