/*
 * Tests the indicator colour and brightness dialog by the commands that reach a simulated
 * keyboard. Changes are sent at once as a preview; Cancel sends the opening values back, OK stores
 * the new ones in the keyboard entry, and an unplug does neither. The fixture sets those opening
 * values before a dialog is made. Frames collect in the rig's log, so the expected lists include
 * earlier commands unless the log is cleared.
 */
#include <gtest/gtest.h>

#include <QSlider>

#include "q2app/Controls/ZTButton.h"
#include "q2app/Controls/ZTButtonView.h"
#include "q2app/Dialog/DialogIndicatorLedSettings.h"
#include "q2app/Dialog/Q2DialogTestSupport.h"

namespace kalvero::q2::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
// Positions in the dialog's list of colour buttons, not values sent to the keyboard.
constexpr std::size_t kRed = 1;
constexpr std::size_t kGreen = 2;
constexpr std::size_t kWhite = 7;
constexpr std::size_t kOff = 0;

class DialogIndicatorLedTest : public Q2DialogTest {
  protected:
    void SetUp() override {
        Q2DialogTest::SetUp();
        keyboard = connectKeyboard();
        // Green and Level1 are what later tests expect Cancel to bring back, as {0x44, 0, 0xFF, 0}
        // and {0x42, 1}.
        keyboard->indicatorLedColor = AppParam::IndicatorColorGreen;
        keyboard->ledBrightness = LedBrightness::Level1;
    }
    // Command, then the first colour's bytes (0x44) or the level (0x42), per frame.
    std::vector<Bytes> sent() {
        std::vector<Bytes> list;
        for (const auto& frame : rig.hostFrames()) {
            // The command is in byte 3. A colour command's first red, green and blue are in bytes
            // 7 to 9, the level in byte 6.
            list.push_back(frame[3] == 0x44 ? Bytes{0x44, frame[7], frame[8], frame[9]}
                                            : Bytes{frame[3], frame[6]});
        }
        return list;
    }
    static void press(DialogIndicatorLedSettings& dialog, std::size_t button) {
        dialog.mouseDownButtonView(*dialog.colorButtons[button]);
    }

    std::shared_ptr<KeyboardEntry> keyboard;
};

TEST_F(DialogIndicatorLedTest, OpeningColourIsSelectedAndOffAndWhiteSendTheirOwnColours) {
    DialogIndicatorLedSettings dialog;
    EXPECT_EQ(dialog.brightnessSlider->value(), 1);
    // The opening colour is not expected to be selected right after construction, so the event
    // loop runs until it is.
    ASSERT_TRUE(
        kalvero::test::pumpUntil([&dialog] { return dialog.colorButtons[kGreen]->buttonValue; },
                                 kalvero::test::kDialogWait, kalvero::test::Rounds::WithInput));
    // Pressing the colour already selected sends nothing.
    press(dialog, kGreen);
    EXPECT_TRUE(sent().empty());
    press(dialog, kOff);
    press(dialog, kWhite);
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0x44, 0, 0, 0}, {0x44, 0xFF, 0xFF, 0xFF}}));
    EXPECT_TRUE(dialog.colorButtons[kWhite]->buttonValue);
    EXPECT_FALSE(dialog.colorButtons[kOff]->buttonValue);
}

TEST_F(DialogIndicatorLedTest, CancelSendsTheOpeningValuesBackColourFirst) {
    DialogIndicatorLedSettings dialog;
    press(dialog, kRed);
    EXPECT_EQ(runWhileUp(dialog, [&dialog] { dialog.cancelButton->click(); }), 0);
    // Only the colour was changed, so only the colour goes back; no 0x42 frame is expected.
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0x44, 0xFF, 0, 0}, {0x44, 0, 0xFF, 0}}));

    rig.device()->frameLog().clear();
    DialogIndicatorLedSettings second;
    // The slider runs against the level: value 0 sends level 2, value 1 is Level1 and value 2 is
    // Level0.
    second.brightnessSlider->setValue(0);
    press(second, kRed);
    second.pushCancel();
    EXPECT_EQ(sent(),
              (std::vector<Bytes>{{0x42, 2}, {0x44, 0xFF, 0, 0}, {0x44, 0, 0xFF, 0}, {0x42, 1}}));
    EXPECT_EQ(keyboard->ledBrightness, LedBrightness::Level1);
    EXPECT_FALSE(AppParam::keyboardSettingsChanged);
}

TEST_F(DialogIndicatorLedTest, OkMarksOnlyRealChanges) {
    {
        DialogIndicatorLedSettings dialog;
        // Red and back to green ends at the opening colour, so OK has nothing to mark, although
        // both presses changed the light.
        press(dialog, kRed);
        press(dialog, kGreen);
        EXPECT_EQ(runWhileUp(dialog, [&dialog] { dialog.okButton->click(); }), 1);
    }
    EXPECT_FALSE(AppParam::keyboardSettingsChanged);
    EXPECT_EQ(keyboard->indicatorLedColor, AppParam::IndicatorColorGreen);

    DialogIndicatorLedSettings dialog;
    dialog.brightnessSlider->setValue(2);
    press(dialog, kWhite);
    dialog.pushOK();
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
    EXPECT_EQ(keyboard->indicatorLedColor, AppParam::IndicatorColorWhite);
    EXPECT_EQ(keyboard->ledBrightness, LedBrightness::Level0);
}

TEST_F(DialogIndicatorLedTest, UnplugEndsTheRunRestoringNothing) {
    DialogIndicatorLedSettings dialog;
    press(dialog, kRed);
    EXPECT_EQ(runWhileUp(dialog,
                         [&dialog] {
                             // The run ends with 0 as for Cancel, but the log keeps only the red
                             // preview, because nothing is sent back.
                             dialog.closeAllWindow();
                             EXPECT_FALSE(dialog.window()->isVisible());
                         }),
              0);
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0x44, 0xFF, 0, 0}}));
}

TEST_F(DialogIndicatorLedTest, FailedCommandIsReportedAndTheDialogStays) {
    DialogIndicatorLedSettings dialog;
    // A count of 20 leaves enough failures for repeated writes to fail too. The press must still
    // report just one error, by the keyboard's location, and red stays selected.
    rig.addFault(devsim::FaultKind::WriteError, 20);
    press(dialog, kRed);
    EXPECT_EQ(main.errors,
              (std::vector<std::int32_t>{static_cast<std::int32_t>(kKeyboardLocation)}));
    EXPECT_TRUE(dialog.colorButtons[kRed]->buttonValue);
}

}  // namespace
}  // namespace kalvero::q2::test
