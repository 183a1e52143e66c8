/*
 * Checks how the lighting panel turns the stored brightness code on page 50 and the colour bits on
 * page 51 into a slider position and a selected button, and what it writes back. showStored puts
 * both bytes on the keyboard, builds the panel from them and clears the log, so it follows
 * connectKeyboard. After that the written pages, the marks and the polling counts reflect only
 * what the test does. The tests cover the full form with colour buttons and the Q4 form, which has
 * brightness only.
 */
#include <QTest>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTButtonView.h"
#include "CommonSource/Controls/ZTSlider.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "q3app/FunctionPanel/DashboardTestSupport.h"
#include "q3app/FunctionPanel/PanelLedController.h"

namespace kalvero::test {
namespace {

using q3::PanelLedController;

class LedPanelTest : public DashboardTest {
  protected:
    void TearDown() override {
        panel.reset();
        DashboardTest::TearDown();
    }
    // The keyboard's brightness code and colour bits, on the keyboard and in
    // the model's copy; then the panel filled from them.
    void showStored(int code, int bits) {
        // The model's copy is set first because the write commands below send from it. The panel
        // is built last, so that it loads the new values.
        keyboard->SetMemoryMapByte(Q3_MemorySurface::ROM, 50, 0, code);
        keyboard->SetMemoryMapByte(Q3_MemorySurface::ROM, 51, 0, bits);
        ASSERT_EQ(keyboard->_CMD_WriteWithUpdateROM(50), AppError::NoError);
        ASSERT_EQ(keyboard->_CMD_WriteWithUpdateROM(51), AppError::NoError);
        panel = std::make_unique<PanelLedController>(window->pane.get());
        panel->initControler();
        rig->clearLog();
        window->marks = 0;
    }
    // Gives the index of the first button that is on, or -1 if none is.
    int selected() const {
        for (std::size_t i = 0; i < panel->ledButtonList.size(); ++i) {
            if (panel->ledButtonList[i]->buttonValue) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // Read from the simulator and not from the model's copy, so it shows what really reached the
    // keyboard.
    int deviceByte(int page) { return rig->workingPage(page)[0]; }

    std::unique_ptr<PanelLedController> panel;
};

TEST_F(LedPanelTest, StoredColourBitsSelectTheirButton) {
    connectKeyboard("Q3UD110101");
    // Bits 0 (all off) show as Red; then blue 1, green 2, red 4 and mixtures.
    const int expected[] = {0, 1, 2, 4, 0, 3, 5, 6};
    for (int bits = 0; bits < 8; ++bits) {
        showStored(2, bits);
        // Bits 3, blue with green, select button 4, while bits 4, red alone, select button 0, the
        // same as bits 0.
        EXPECT_EQ(selected(), expected[bits]) << bits;
    }
    EXPECT_EQ(panel->ledPercent->text(), Theme::localized("LedMid"));
    EXPECT_FALSE(panel->groupColorView->isHidden());
}

TEST_F(LedPanelTest, FullBrightnessReadsHighAndIsWrittenAsHigh) {
    connectKeyboard("Q3UD110101");
    showStored(4, 4);
    EXPECT_EQ(panel->ledPercent->text(), Theme::localized("LedHigh"));
    EXPECT_EQ(panel->ledBrightnessSlider->value(), 3);
    // Red is already selected, but the click still writes: the stored code 4 differs from 3, the
    // code for the slider's top position. Page 51 is left out because the colour is unchanged.
    QTest::mouseClick(panel->buttonRedView, Qt::LeftButton);
    EXPECT_EQ(deviceByte(50), 3);
    EXPECT_EQ(writtenPages(), std::vector<int>{50});
    EXPECT_EQ(window->marks, 1);
    EXPECT_EQ(std::pair(window->pollingStops, window->pollingStarts), std::pair(1, 1));
}

TEST_F(LedPanelTest, Q4FormWritesItsLevelsAndKeepsTheColourBits) {
    connectKeyboard("Q4HA110101");
    showStored(1, 6);
    EXPECT_TRUE(panel->isQ4Form());
    EXPECT_TRUE(panel->groupColorView->isHidden());
    EXPECT_EQ(panel->ledBrightnessSlider->maximum(), 2);
    EXPECT_EQ(panel->ledPercent->text(), Theme::localized("LedLow"));
    // Called directly since the slider does not move. The stored code 1 reads as Low, but Low is
    // written as 2 in this form, so the byte changes.
    panel->LedBrightnessSlider_ValueChanged();  // the slider, still at Low
    EXPECT_EQ(deviceByte(50), 2);
    EXPECT_EQ(deviceByte(51), 6);
    // The top of the three positions is written as 4, where the full form writes 3.
    panel->ledBrightnessSlider->setValue(2);
    EXPECT_EQ(deviceByte(50), 4);
    EXPECT_EQ(deviceByte(51), 6);
    EXPECT_EQ(panel->ledPercent->text(), Theme::localized("LedHigh"));
}

TEST_F(LedPanelTest, UnchangedChoicesWriteNothing) {
    connectKeyboard("Q3UD110101");
    showStored(2, 1);
    // The selected colour at the stored brightness: nothing written or marked.
    QTest::mouseClick(panel->buttonBlueView, Qt::LeftButton);
    EXPECT_TRUE(writtenPages().empty());
    EXPECT_EQ(window->marks, 0);
    // The slider at the stored level: nothing written, but marked.
    panel->LedBrightnessSlider_ValueChanged();
    EXPECT_TRUE(writtenPages().empty());
    EXPECT_EQ(window->marks, 1);
    EXPECT_TRUE(window->settingsChanged);
}

TEST_F(LedPanelTest, FullFormAfterQ4GetsItsBrightnessSectionBack) {
    connectKeyboard("Q3UD110101");
    showStored(2, 4);
    // Recorded before the form changes, so the way back can be compared with the exact starting
    // layout.
    const QRect full = panel->ledBrightness->geometry();
    const QRect fullSlider = panel->ledBrightnessSlider->geometry();
    keyboard->keyboardSeries = Q3_KeyboardSeries::Q4;
    panel->initControler();
    EXPECT_LT(panel->ledBrightness->y(), full.y());
    keyboard->keyboardSeries = Q3_KeyboardSeries::Q3;
    // The same panel is filled again, so every move and limit set for the Q4 form has to be
    // undone, including the slider's maximum of 2.
    panel->initControler();
    EXPECT_EQ(panel->ledBrightness->geometry(), full);
    EXPECT_EQ(panel->ledBrightnessSlider->geometry(), fullSlider);
    EXPECT_GT(panel->ledBrightness->y(), panel->groupColorView->geometry().bottom());
    EXPECT_FALSE(panel->groupColorView->isHidden());
    EXPECT_EQ(panel->ledBrightnessSlider->maximum(), 3);
}

TEST_F(LedPanelTest, WithoutDefinitionAButtonOnlyMovesTheSelection) {
    connectKeyboard("Q3UD110101");
    showStored(2, 4);
    keyboard->profilePath.clear();
    QTest::mouseClick(panel->buttonGreenView, Qt::LeftButton);
    EXPECT_EQ(selected(), 2);
    EXPECT_TRUE(writtenPages().empty());
    // The button stops and restarts polling even though nothing is written.
    EXPECT_EQ(std::pair(window->pollingStops, window->pollingStarts), std::pair(1, 1));
    panel->ledBrightnessSlider->setValue(0);
    EXPECT_TRUE(writtenPages().empty());
    // Still 1 from the button click: without a definition the slider gives up before it touches
    // polling.
    EXPECT_EQ(window->pollingStops, 1);
}

}  // namespace
}  // namespace kalvero::test
