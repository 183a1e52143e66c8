/*
 * Checks the keyboard's commands at the level of frames, by calling KalveroKeyboard and comparing
 * the bytes sent, the simulator's settings and the values read back. In a frame, byte 3 is the
 * command, byte 4 the flags, byte 5 the data length, and the data starts at byte 6. Lists for 128
 * keys are spread over several packets. The tests also fix the order of the checks and what a
 * caller's variables hold after a failure or without an open device, which differs from command to
 * command.
 */
#include <gtest/gtest.h>

#include <limits>

#include "q2app/Device/KalveroKeyboard.h"
#include "q2app/Device/Q2Rig.h"

namespace kalvero::q2 {
namespace {

using devsim::FaultKind;
using platform::Color;
using test::kKeyboardLocation;
using Bytes = std::vector<std::uint8_t>;

// Opening at this level puts no frame in the log, so the tests can count frames from the start
// without clearing it.
class Q2Keyboard : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(keyboard.hidOpen(kKeyboardLocation), kalvero::AppError::NoError);
    }

    test::Q2Rig rig;
    KalveroKeyboard keyboard;
};

// 128 levels split into 59, 59 and 10 bytes. The top two bits of the flags count the packets 1, 2,
// 3, as do the lowest bits, and 0x20 is added when the write is not to be reflected: 0x41 becomes
// 0x61. Low travels as 2.
TEST_F(Q2Keyboard, PerKeyLevelsGoInThreePacketsReusingOneFrame) {
    for (const bool reflect : {true, false}) {
        rig.device()->frameLog().clear();
        ASSERT_EQ(keyboard.CMD_SetOnPos_Indi(std::vector<ApcLevel>(128, ApcLevel::Low), reflect),
                  AppError::NoError);
        const auto frames = rig.hostFrames();
        ASSERT_EQ(frames.size(), 3u);
        const Bytes flags = reflect ? Bytes{0x41, 0x82, 0xC3} : Bytes{0x61, 0xA2, 0xE3};
        const Bytes lengths{59, 59, 10};
        for (std::size_t p = 0; p < 3; ++p) {
            EXPECT_EQ(frames[p][3], 0x21);
            EXPECT_EQ(frames[p][4], flags[p]);
            EXPECT_EQ(frames[p][5], lengths[p]);
            EXPECT_TRUE(std::all_of(frames[p].begin() + 6, frames[p].begin() + 6 + lengths[p],
                                    [](std::uint8_t b) { return b == 2; }));
        }
        // The short third packet still carries the second one's bytes behind its data.
        EXPECT_TRUE(std::equal(frames[2].begin() + 16, frames[2].end(), frames[1].begin() + 16));
        rig.withModel([&](devsim::KeyboardQ2Model& model) {
            EXPECT_TRUE(std::all_of(model.settings().apc.begin(), model.settings().apc.end(),
                                    [](std::uint8_t code) { return code == 2; }));
            EXPECT_EQ(model.lastWriteReflected(), reflect);
        });
    }
}

TEST_F(Q2Keyboard, PerKeyValuesComeBackAsWritten) {
    // The changed keys lie in different packets of a write: 0 in the first (0 to 58), 60 in the
    // second (59 to 117) and 127 at the end of the third.
    std::vector<ApcLevel> levels(128, ApcLevel::High);
    levels[0] = ApcLevel::Middle;
    levels[60] = ApcLevel::Low;
    levels[127] = ApcLevel::None;  // sent as High
    ASSERT_EQ(keyboard.CMD_SetOnPos_Indi(levels, true), AppError::NoError);
    // The list starts with one entry to show that the read replaces the content; appending would
    // give 129 levels.
    std::vector<ApcLevel> read{ApcLevel::Middle};
    ASSERT_EQ(keyboard.CMD_GetOnPos(read), AppError::NoError);
    levels[127] = ApcLevel::High;
    EXPECT_EQ(read, levels);

    // Any code but 0 and 1 reads as Low.
    rig.withModel([](devsim::KeyboardQ2Model& model) { model.settings().apc[60] = 0xFF; });
    ASSERT_EQ(keyboard.CMD_GetOnPos(read), AppError::NoError);
    EXPECT_EQ(read[60], ApcLevel::Low);
    // The keys differ: the all-keys level is none.
    ApcLevel all = ApcLevel::High;
    // Differing keys are not an error: the call succeeds, and None tells the caller that no single
    // level applies.
    EXPECT_EQ(keyboard.CMD_GetOnPos_AllKey(all), AppError::NoError);
    EXPECT_EQ(all, ApcLevel::None);
    EXPECT_EQ(keyboard.CMD_SetOnPos_AllKey(ApcLevel::Middle), AppError::NoError);
    EXPECT_EQ(keyboard.CMD_GetOnPos_AllKey(all), AppError::NoError);
    EXPECT_EQ(all, ApcLevel::Middle);

    std::vector<KeytopLock> locks(128, KeytopLock::Unlock);
    // 118 is the first key after two packets of 59, where a wrong offset would show.
    locks[5] = locks[118] = KeytopLock::Lock;
    ASSERT_EQ(keyboard.CMD_SetKeyLock(locks, true), AppError::NoError);
    std::vector<KeytopLock> readLocks;
    ASSERT_EQ(keyboard.CMD_GetKeyLock(readLocks), AppError::NoError);
    EXPECT_EQ(readLocks, locks);

    // A failed read leaves an empty list.
    rig.addFault(FaultKind::WrongStatus, 1, 0, 1);
    EXPECT_EQ(keyboard.CMD_GetKeyLock(readLocks), AppError::RecvErrorStore);
    EXPECT_TRUE(readLocks.empty());
}

// One frame instead of three shows that the rest is not sent after a refusal. The refused packet
// is not stored either: the first lock stays 0. The levels behave the same way.
TEST_F(Q2Keyboard, KeyLockWriteStopsAtTheFirstFailingPacket) {
    rig.addFault(FaultKind::WrongStatus, 1, 0, 1);
    EXPECT_EQ(keyboard.CMD_SetKeyLock(std::vector<KeytopLock>(128, KeytopLock::Lock), true),
              AppError::RecvErrorStore);
    EXPECT_EQ(rig.hostFrames().size(), 1u);
    rig.withModel([](devsim::KeyboardQ2Model& model) { EXPECT_EQ(model.settings().locks[0], 0); });
    rig.device()->frameLog().clear();
    rig.addFault(FaultKind::WrongStatus, 1, 0, 1);
    EXPECT_EQ(keyboard.CMD_SetOnPos_Indi(std::vector<ApcLevel>(128, ApcLevel::Low), true),
              AppError::RecvErrorStore);
    EXPECT_EQ(rig.hostFrames().size(), 1u);
}

// The data is the indicator number plus one, then red, green and blue for four colours: 1 + 4 * 3
// = 13 bytes. Alpha is not sent.
TEST_F(Q2Keyboard, IndicatorColoursTravelAsBytes) {
    const std::vector<Color> colors{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    ASSERT_EQ(keyboard.CMD_SetIndicatorLed(0, colors, true), AppError::NoError);
    ASSERT_EQ(keyboard.CMD_SetIndicatorLed(
                  1, {{1, 0, 0, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}, {0.502, 1, 0, 1}}, false),
              AppError::NoError);
    // Components outside 0 to 1 are taken to its ends; one that is no number is 0.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    ASSERT_EQ(
        keyboard.CMD_SetIndicatorLed(
            2, {{nan, inf, -inf, 1}, {1.5, -0.5, nan, nan}, {0, 0, 0, 1}, {0, 0, 0, 1}}, true),
        AppError::NoError);
    const auto frames = rig.hostFrames();
    ASSERT_EQ(frames.size(), 3u);
    const Bytes sent{0x44, 0x00, 13,   0x01, 0xFF, 0x00, 0x00, 0x00,
                     0xFF, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_TRUE(std::equal(sent.begin(), sent.end(), frames[0].begin() + 3));
    EXPECT_EQ(frames[1][4], 0x20);
    // Data byte 0 is the number and three bytes go to each colour, so the fourth colour starts at
    // 10. Its red, 0.502 * 255, is about 128, or 0x80.
    EXPECT_EQ(frames[1][6 + 10], 0x80);
    // Indicator 2 is sent as 3. NaN, infinity and minus infinity become 0, 0xFF and 0; then 1.5,
    // -0.5 and NaN become 0xFF, 0 and 0.
    const Bytes clamped{0x03, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00};
    EXPECT_TRUE(std::equal(clamped.begin(), clamped.end(), frames[2].begin() + 6));

    // Unlike the level read, this one appends: the grey entry stays in front and four colours
    // follow. Callers must clear the list themselves. The colours come back with alpha 0 although
    // they were written with 1.
    std::vector<Color> read{{0.5, 0.5, 0.5, 1}};
    ASSERT_EQ(keyboard.CMD_GetIndicatorLed(0, read), AppError::NoError);
    const std::vector<Color> expected{
        {0.5, 0.5, 0.5, 1}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 1, 1, 0}};
    EXPECT_EQ(read, expected);
    read.clear();
    ASSERT_EQ(keyboard.CMD_GetIndicatorLed(1, read), AppError::NoError);
    // 0x80 is not 255: green alone.
    EXPECT_EQ(read, (std::vector<Color>{{1, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 0}, {0, 1, 0, 0}}));

    rig.addFault(FaultKind::WrongLength);
    read.clear();
    EXPECT_EQ(keyboard.CMD_GetIndicatorLed(0, read), AppError::RecvBadLengthStore);
    EXPECT_TRUE(read.empty());
}

// The variables start as Enable, the opposite of what the keyboard holds, so a read that left them
// alone would be noticed.
TEST_F(Q2Keyboard, SwitchesAndBrightnessFollowTheKeyboard) {
    KeyLockFunction lock = KeyLockFunction::Enable;
    KeyCodeChange change = KeyCodeChange::Enable;
    ASSERT_EQ(keyboard.CMD_GetKeyLockEnable(lock), AppError::NoError);
    ASSERT_EQ(keyboard.CMD_GetKeyCodeChange(change), AppError::NoError);
    EXPECT_EQ(lock, KeyLockFunction::Disable);
    EXPECT_EQ(change, KeyCodeChange::Disable);
    // Pressed on the keyboard.
    rig.control("key-lock", {1});
    rig.control("code-change", {1});
    ASSERT_EQ(keyboard.CMD_GetKeyLockEnable(lock), AppError::NoError);
    ASSERT_EQ(keyboard.CMD_GetKeyCodeChange(change), AppError::NoError);
    EXPECT_EQ(lock, KeyLockFunction::Enable);
    EXPECT_EQ(change, KeyCodeChange::Enable);
    EXPECT_EQ(keyboard.CMD_SetKeyLockEnable(KeyLockFunction::Disable), AppError::NoError);
    EXPECT_EQ(keyboard.CMD_SetKeyCodeChange(KeyCodeChange::Disable), AppError::NoError);
    rig.withModel([](devsim::KeyboardQ2Model& model) {
        EXPECT_EQ(model.settings().keyLock, 0);
        EXPECT_EQ(model.settings().codeChange, 0);
    });

    EXPECT_EQ(keyboard.CMD_SetBright(1), AppError::NoError);
    int brightness = -1;
    EXPECT_EQ(keyboard.CMD_GetBright(brightness), AppError::NoError);
    EXPECT_EQ(brightness, 1);
    // 256 is one more than a byte can hold, so it is refused instead of being cut to 0.
    EXPECT_EQ(keyboard.CMD_SetBright(256), AppError::BadParam);
    EXPECT_EQ(keyboard.CMD_StopEffect(), AppError::NoError);
    // Saved in the keyboard, then back to factory settings.
    EXPECT_EQ(keyboard.CMD_RegistSetting(), AppError::NoError);
    EXPECT_EQ(keyboard.CMD_FactorySetting(), AppError::NoError);
    // The keyboard keeps two sets: registering copies the current settings to the stored ones, and
    // the factory reset changes the current ones alone. So the stored brightness is still 1
    // afterwards.
    rig.withModel([](devsim::KeyboardQ2Model& model) {
        EXPECT_EQ(model.storedSettings().brightness, 1);
        EXPECT_EQ(model.settings(), devsim::KeyboardQ2Model::factorySettings());
    });
}

// Shows the order of the checks with the keyboard closed: a wrong count is BadParam even without a
// device, whereas the level None is looked at only once a device is open.
TEST_F(Q2Keyboard, ArgumentsAreCheckedBeforeTheDevice) {
    keyboard.hidClose();
    // Counts before anything else.
    EXPECT_EQ(keyboard.CMD_SetOnPos_Indi(std::vector<ApcLevel>(127, ApcLevel::Low), true),
              AppError::BadParam);
    EXPECT_EQ(keyboard.CMD_SetKeyLock(std::vector<KeytopLock>(129), true), AppError::BadParam);
    EXPECT_EQ(keyboard.CMD_SetIndicatorLed(0, std::vector<Color>(3), true), AppError::BadParam);
    // The device before the level.
    EXPECT_EQ(keyboard.CMD_SetOnPos_AllKey(ApcLevel::None), AppError::BadDevice);
    // Both list reads fail without a device and empty the list, so the three entries put in here
    // must be gone.
    std::vector<ApcLevel> levels(3, ApcLevel::Low);
    EXPECT_EQ(keyboard.CMD_GetOnPos(levels), AppError::BadDevice);
    EXPECT_TRUE(levels.empty());
    std::vector<KeytopLock> locks(3);
    EXPECT_EQ(keyboard.CMD_GetKeyLock(locks), AppError::BadDevice);
    EXPECT_TRUE(locks.empty());
    // The others send nothing and succeed; reads give their defaults.
    ApcLevel all = ApcLevel::High;
    EXPECT_EQ(keyboard.CMD_GetOnPos_AllKey(all), AppError::NoError);
    EXPECT_EQ(all, ApcLevel::None);
    KeyLockFunction lock = KeyLockFunction::Enable;
    EXPECT_EQ(keyboard.CMD_GetKeyLockEnable(lock), AppError::NoError);
    EXPECT_EQ(lock, KeyLockFunction::Disable);
    // Brightness has no default of its own: without a device the caller's 5 stays as it was.
    int brightness = 5;
    EXPECT_EQ(keyboard.CMD_GetBright(brightness), AppError::NoError);
    EXPECT_EQ(brightness, 5);
    std::vector<Color> colors;
    EXPECT_EQ(keyboard.CMD_GetIndicatorLed(0, colors), AppError::NoError);
    EXPECT_TRUE(colors.empty());
    EXPECT_EQ(keyboard.CMD_SetOnPos_Indi(std::vector<ApcLevel>(128, ApcLevel::Low), true),
              AppError::NoError);
    EXPECT_EQ(keyboard.CMD_SetBright(1), AppError::NoError);
    EXPECT_TRUE(rig.hostFrames().empty());

    // The same call that gave BadDevice above now gives BadParam, and it is refused before a frame
    // is sent.
    ASSERT_EQ(keyboard.hidOpen(kKeyboardLocation), kalvero::AppError::NoError);
    EXPECT_EQ(keyboard.CMD_SetOnPos_AllKey(ApcLevel::None), AppError::BadParam);
    EXPECT_TRUE(rig.hostFrames().empty());
}

}  // namespace
}  // namespace kalvero::q2
