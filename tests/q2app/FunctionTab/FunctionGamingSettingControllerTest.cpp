/*
 * Drives the key-lock tab with mouse events and compares three things: the frames sent to the
 * keyboard, the settings the device then holds, and the flags in AppParam. The fixture connects
 * first, builds the tab on the main window's view, shows the picture and runs initSetting(), then
 * empties the log so that a test sees just the frames it causes. AppParam is shared by the tab and
 * the tests, so a test clears keyboardSettingsChanged before it checks whether an action raises
 * it.
 */
#include "q2app/FunctionTab/FunctionGamingSettingController.h"

#include <QTest>

#include "q2app/Controls/ZTButton.h"
#include "q2app/FunctionTab/KeyboardTabRig.h"
#include "q2app/KeyboardView/KeyboardIlluminationView.h"
#include "q2app/KeyboardView/KeyboardView.h"

namespace kalvero::q2 {
namespace {

using test::Bytes;

class KeyLockTabTest : public test::KeyboardTabTest {
  protected:
    void SetUp() override {
        connect();
        tab = std::make_unique<FunctionGamingSettingController>(window->mainView());
        showPicture(*tab->keyboardView());
        tab->initSetting();
        // Connecting and initSetting() can send frames of their own; without this the frame counts
        // in the tests would include them.
        clearLog();
    }

    // Presses a key of the picture; `release` ends the pick.
    void press(const KeytopEntry& key, bool release = true) {
        // With `release` false the button stays down, so a test can look at the picture in the
        // middle of a pick and must call mouseUp() itself.
        tab->keyboardView()->mouseDown(centreOf(key));
        if (release) {
            tab->keyboardView()->mouseUp();
        }
    }

    std::unique_ptr<FunctionGamingSettingController> tab;
};

TEST_F(KeyLockTabTest, TheSwitchAloneSendsOnlyItsCommand) {
    EXPECT_FALSE(tab->keylockButton->isChecked());
    EXPECT_EQ(AppParam::appCropMode, CropMode::None);
    QTest::mouseClick(tab->keylockButton, Qt::LeftButton);
    auto frames = sent();
    ASSERT_EQ(frames.size(), 1u);
    // Byte 3 of a frame holds the command and byte 6 its first argument, here the switch: 1 for
    // on, 0 for off.
    EXPECT_EQ((Bytes{frames[0][3], frames[0][6]}), (Bytes{0x82, 1}));
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
    EXPECT_EQ(keyboard->keyLockEnable, KeyLockFunction::Enable);
    EXPECT_EQ(AppParam::appCropMode, CropMode::PushButton);
    EXPECT_EQ(AppParam::keyDrawMode, KeyDrawFrom::KeyLock);

    clearLog();
    QTest::mouseClick(tab->keylockButton, Qt::LeftButton);
    frames = sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ((Bytes{frames[0][3], frames[0][6]}), (Bytes{0x82, 0}));
    EXPECT_EQ(settings().keyLock, 0);

    // Switched off, a press on a key picks nothing.
    clearLog();
    press(*codedKeys()[3]);
    EXPECT_TRUE(commands().empty());
}

TEST_F(KeyLockTabTest, AKeyPressTogglesItsLockAndSendsTheWholeList) {
    QTest::mouseClick(tab->keylockButton, Qt::LeftButton);
    KeytopEntry& key = *codedKeys()[3];
    const std::size_t code = static_cast<std::size_t>(key.code);
    // The second round depends on the first: the press that follows a locked key unlocks it, so
    // the order 1, 0 matters.
    for (std::uint8_t expected : {1, 0}) {
        clearLog();
        AppParam::keyboardSettingsChanged = false;
        press(key, false);
        // Held down, the key already shows the lock it is going to have.
        const QImage held = kalvero::test::renderToPng(
            *tab->keyboardView()->keyboardIlluminationView, "q2-key-lock-held");
        const platform::Point middle = centreOf(key);
        // The key's y is turned over because image rows count from the top: with a height of 560,
        // a y of 500 is row 60.
        const QColor shown =
            held.pixelColor(static_cast<int>(middle.x), static_cast<int>(560 - middle.y));
        EXPECT_EQ(shown.red() > 200 && shown.alpha() > 0, expected == 1)
            << shown.name().toStdString();
        tab->keyboardView()->mouseUp();

        // The switch command goes first, then the 128 lock values spread over three 0x80 frames.
        EXPECT_EQ(commands(), (Bytes{0x82, 0x80, 0x80, 0x80}));
        EXPECT_EQ(sent()[0][6], 1);
        const auto frames = sent();
        // The first frame is the switch command, so it is left out before the lock values are
        // joined.
        const Bytes locks = perKeyValues({frames.begin() + 1, frames.end()});
        ASSERT_EQ(locks.size(), 128u);
        EXPECT_EQ(locks[code], expected);
        // The sum of locks equals `expected`, which shows that no other key was locked along with
        // this one.
        EXPECT_EQ(std::count(locks.begin(), locks.end(), 1), expected);
        EXPECT_EQ(settings().locks[code], expected);
        EXPECT_TRUE(AppParam::keyboardSettingsChanged);
    }
}

TEST_F(KeyLockTabTest, OpeningTheTabShowsASwitchTurnedOnTheKeyboard) {
    std::string error;
    // The switch is changed on the device itself, so the tab can learn of it only by reading,
    // which is the single 0x83 command expected below.
    ASSERT_TRUE(device()->control("key-lock", std::vector<std::int64_t>{1}, error)) << error;
    AppParam::keyboardSettingsChanged = false;
    tab->initSetting();
    EXPECT_TRUE(tab->keylockButton->isChecked());
    EXPECT_EQ(AppParam::appCropMode, CropMode::PushButton);
    EXPECT_FALSE(AppParam::keyboardSettingsChanged);
    EXPECT_EQ(commands(), (Bytes{0x83}));
}

}  // namespace
}  // namespace kalvero::q2
