/*
 * Tests the battery panel against a simulated keyboard: the number it shows, the length and colour
 * of the gauge's bar, and when it asks the keyboard for the charge. Some tests hand a charge
 * straight to polingUpdateControls, while others go through initControler, which reads it from a
 * wireless keyboard. A keyboard is connected before the panel is made. Colours are checked on
 * pixels of the rendered gauge.
 */
#include "CommonSource/Controls/ZTTextField.h"
#include "platform/ui/QtColor.h"
#include "q3app/FunctionPanel/DashboardTestSupport.h"
#include "q3app/FunctionPanel/PanelBatteryController.h"
#include "q3app/FunctionPanel/ZTBatteryView.h"

namespace kalvero::test {
namespace {

using q3::PanelBatteryController;

class BatteryPanelTest : public DashboardTest {
  protected:
    // The panel was built on the window's pane, so it goes before the base class takes down its
    // fixture.
    void TearDown() override {
        panel.reset();
        DashboardTest::TearDown();
    }
    void makePanel() { panel = std::make_unique<PanelBatteryController>(window->pane.get()); }
    // Reads of RAM item 159 the keyboard received.
    std::size_t batteryReads() {
        // Counting requests in the simulator's log shows whether the panel really asked, which the
        // displayed number alone cannot tell.
        const auto items = rig->pages(0xC3);
        return static_cast<std::size_t>(std::count(items.begin(), items.end(), 159));
    }

    std::unique_ptr<PanelBatteryController> panel;
};

TEST_F(BatteryPanelTest, ChargeSetsNumberBarLengthAndColour) {
    connectKeyboard("Q4HA110101");
    makePanel();
    struct Case {
        int charge;
        // Red stays full up to 50 while green rises, then green stays full while red falls. A
        // charge of 1 gives green 255 * 1 / 50 = 5, and 75 gives red 255 * 25 / 50 = 127,
        // fractions dropped.
        int red, green;
    } cases[] = {{0, 255, 0}, {1, 255, 5}, {50, 255, 255}, {75, 127, 255}, {100, 0, 255}};
    q3::ZTBatteryView& gauge = *panel->batteryView;
    const QRectF bounds(gauge.rect());
    // The bar's track leaves 16 pixels free at either end.
    const double inner = bounds.width() - 32;
    for (const Case& c : cases) {
        panel->polingUpdateControls(static_cast<std::uint8_t>(c.charge));
        EXPECT_EQ(panel->remainValue->text(), QString::number(c.charge));
        const QRectF bar = q3::ZTBatteryView::barRect(bounds, c.charge);
        EXPECT_DOUBLE_EQ(bar.width(), inner * c.charge / 100);
        EXPECT_DOUBLE_EQ(bar.right(), bounds.width() - 16);  // anchored at the right end
        const QImage image = renderToPng(gauge, "battery-" + std::to_string(c.charge));
        const QColor expected(c.red, c.green, 0);
        const int y = image.height() / 2;
        // An empty bar has no width, so the background shows where the bar would otherwise begin.
        if (c.charge == 0) {
            EXPECT_TRUE(pixelIs(image, image.width() - 20, y,
                                platform::toQColor(AppParam::BackgroundColorDark)));
        } else {
            // Column width - 17 is the last one inside the track. It is the place to sample even
            // at 1 percent, when the bar is only a hundredth of the track wide.
            EXPECT_TRUE(pixelIs(image, image.width() - 17, y, expected)) << c.charge;
        }
        // Only a full bar reaches the left end: column 16 is its first, and column 14 is already
        // outside it.
        if (c.charge == 100) {
            EXPECT_TRUE(pixelIs(image, 16, y, expected));
            EXPECT_TRUE(pixelIs(image, 14, y, platform::toQColor(AppParam::BackgroundColorDark)));
        }
    }
}

TEST_F(BatteryPanelTest, ChargeAboveHundredShowsAsEmpty) {
    connectKeyboard("Q4HA110101");
    makePanel();
    // 200 fits into the byte but is no percentage. It is treated as 0 rather than cut to 100, so
    // the colour is the red of an empty battery.
    panel->polingUpdateControls(200);
    EXPECT_EQ(panel->remainValue->text(), "0");
    EXPECT_EQ(panel->batteryView->batteryValue, 0);
    EXPECT_EQ(panel->batteryView->batteryColor.red, 1.0);
}

TEST_F(BatteryPanelTest, GaugeFollowsTheThemeAtTheNextDrawing) {
    connectKeyboard("Q4HA110101");
    makePanel();
    // At 30 percent the bar covers only the right part, which leaves the inside near the left end
    // free for sampling.
    panel->polingUpdateControls(30);
    for (const AppTheme theme : {AppTheme::Dark, AppTheme::Light}) {
        // The panel gets no call between the theme change and the drawing, so the gauge must look
        // up its colours while it paints.
        AppParam::appTheme = theme;
        const QImage image = renderToPng(*panel->batteryView, "battery-theme");
        const bool dark = theme == AppTheme::Dark;
        const QColor outline = platform::toQColor(dark ? AppParam::BackgroundColorLight
                                                       : AppParam::BackgroundColorDark);
        const QColor inside = platform::toQColor(dark ? AppParam::BackgroundColorDark
                                                      : AppParam::BackgroundColorLight);
        EXPECT_TRUE(pixelIs(image, 11, image.height() / 2, outline));
        EXPECT_TRUE(pixelIs(image, 6, image.height() / 2, outline));  // the terminal
        EXPECT_TRUE(pixelIs(image, 15, image.height() / 2, inside));
    }
}

TEST_F(BatteryPanelTest, ReadsTheChargeOfWirelessKeyboardsOnly) {
    connectKeyboard("Q4HA110101");
    // The simulated charge must be set before initControler, which makes a single read.
    control("battery", {42});
    makePanel();
    panel->initControler();
    EXPECT_EQ(batteryReads(), 1U);
    EXPECT_EQ(panel->remainValue->text(), "42");
    EXPECT_EQ(panel->batteryValue, 42);

    // A failed reading is logged and shows 0.
    rig->device()->addFault(devsim::Fault{devsim::FaultKind::WrongStatus, 3});
    // The error goes to standard output, so the capture has to surround the call. The 42 from the
    // earlier read must not stay on display.
    testing::internal::CaptureStdout();
    panel->initControler();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Error: Q3_GetBatteryRemainIndex"), std::string::npos);
    EXPECT_EQ(panel->remainValue->text(), "0");
}

TEST_F(BatteryPanelTest, WiredKeyboardIsNotReadAndShowsZero) {
    connectKeyboard("Q3UD110101");
    makePanel();
    panel->initControler();
    // No request at all may go out, so the kind of keyboard has to be checked before reading.
    EXPECT_EQ(batteryReads(), 0U);
    EXPECT_EQ(panel->remainValue->text(), "0");
}

}  // namespace
}  // namespace kalvero::test
