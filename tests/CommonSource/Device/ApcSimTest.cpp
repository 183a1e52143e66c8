/*
 * Drives KeyboardEntryQ3 against a simulated keyboard and compares what the host object believes
 * with what the keyboard holds. A KeyboardRig has to exist before connect, since the entry finds
 * its keyboard there. Load tests put raw bytes on the keyboard with writeByte and then call
 * loadDeviceParam; apply tests change fields of the entry, send them, and read the rig's working
 * pages and its log of written pages. The log is cleared just before the step under test, so that
 * the traffic of connecting or of an earlier apply does not count.
 */
#include <gtest/gtest.h>

#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "KeyboardRig.h"

namespace kalvero {
namespace {

using test::connect;
using test::KeyboardRig;
using L = ApcLevel;
using F = FunctionItem;
constexpr auto ROM = Q3_MemorySurface::ROM;

// A Q3 without third-generation APC and a Q4 with it, as their firmware reports.
constexpr const char* kOldApc = "Q3UD110101";
constexpr const char* kThirdGen = "Q4HA110101";

// Writes one byte of the keyboard's ROM through the host, as any setting is written.
void writeByte(KeyboardEntryQ3& entry, int page, int offset, int value) {
    // The byte is first set in the entry's own memory map, and the page write then carries it to
    // the keyboard. A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(entry.SetMemoryMapByte(ROM, page, offset, value), AppError::NoError);
    ASSERT_EQ(entry._CMD_WriteWithUpdateROM(page), AppError::NoError);
}

// Without third-generation APC, modes 0 to 3 are one level for all keys (2 gives Level3), 4 and 5
// are the separate functions, and anything higher is refused with the function left at None. With
// it, modes 0 to 3 choose Separate1 to Separate4, and the unknown mode 7 is accepted as Separate1.
// A separate function has no common level, so apcLevel then holds the first level of that kind of
// keyboard.
TEST(ApcSim, TheModeByteGivesFunctionAndLevel) {
    struct Case {
        const char* model;
        int mode;
        AppError result;
        F function;
        L level;
    };
    const Case cases[] = {
        {kOldApc, 0, AppError::NoError, F::Collective, L::Level1},
        {kOldApc, 2, AppError::NoError, F::Collective, L::Level3},
        {kOldApc, 3, AppError::NoError, F::Collective, L::Level4},
        {kOldApc, 4, AppError::NoError, F::Separate1, L::Level1},
        {kOldApc, 5, AppError::NoError, F::Separate2, L::Level1},
        {kOldApc, 6, AppError::BadParam, F::None, L::Level1},
        {kOldApc, 9, AppError::BadParam, F::None, L::Level1},
        {kThirdGen, 0, AppError::NoError, F::Separate1, L::User01},
        {kThirdGen, 1, AppError::NoError, F::Separate2, L::User01},
        {kThirdGen, 2, AppError::NoError, F::Separate3, L::User01},
        {kThirdGen, 3, AppError::NoError, F::Separate4, L::User01},
        {kThirdGen, 7, AppError::NoError, F::Separate1, L::User01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " mode " + std::to_string(c.mode));
        // A new keyboard and entry for each case, so a refused mode cannot be hidden by values
        // loaded in the case before.
        KeyboardRig sim(c.model);
        KeyboardEntryQ3 entry;
        connect(entry, c.model);
        // The mode byte is offset 0 of page 48.
        writeByte(entry, 48, 0, c.mode);
        EXPECT_EQ(entry.loadDeviceParam(), c.result);
        EXPECT_EQ(entry.apcFunction, c.function);
        EXPECT_EQ(entry.apcLevel, c.level);
    }
}

// Older keyboards store Level1 to Level4 as 0 to 3 and the user levels from 6 up, so User16 is 6 +
// 15 = 21; bytes 4 and 5 mean no level. Third-generation keyboards store user levels alone, from
// 0, so User16 is 15. The support flag picks the table, which is why the entry needs no connected
// keyboard here.
TEST(ApcSim, KeyBytesAndLevelsConvertBothWays) {
    struct Case {
        bool thirdGen;
        int byte;
        L level;  // with Level2 as the caller's default
    };
    const Case toLevel[] = {
        {false, 0, L::Level1},  {false, 3, L::Level4},  {false, 4, L::Level2},
        {false, 5, L::Level2},  {false, 6, L::User01},  {false, 21, L::User16},
        {false, 22, L::Level2}, {false, -1, L::Level2}, {true, 0, L::User01},
        {true, 15, L::User16},  {true, 16, L::Level2},  {true, 255, L::Level2},
    };
    KeyboardEntryQ3 entry;
    for (const Case& c : toLevel) {
        entry.keyboardSupport_3rdGenAPC = c.thirdGen;
        // A byte outside the table returns the caller's default. Level2 is passed because no valid
        // byte other than 1 gives it, and 1 is not among the cases.
        EXPECT_EQ(entry.apcKeyboardParamToAppLevel(c.byte, L::Level2), c.level)
            << c.thirdGen << " " << c.byte;
    }
    // A level the keyboard cannot store becomes byte 1, whichever table is in use. The way back
    // then gives another level: Level4 on a third-generation keyboard is written as 1, which
    // stands for User02 there.
    const Case toByte[] = {
        {false, 0, L::Level1}, {false, 3, L::Level4}, {false, 6, L::User01}, {false, 21, L::User16},
        {false, 1, L::Middle}, {false, 1, L::None},   {false, 1, L::High},   {true, 0, L::User01},
        {true, 15, L::User16}, {true, 1, L::Level1},  {true, 1, L::Level4},  {true, 1, L::Middle},
    };
    for (const Case& c : toByte) {
        entry.keyboardSupport_3rdGenAPC = c.thirdGen;
        EXPECT_EQ(entry.apcAppLevelToKeyboardParam(c.level), c.byte)
            << c.thirdGen << " " << toName(c.level);
    }
}

// Set 1 starts at page 56 and set 2 at page 60, with a key's byte at its code less one, so key 2
// of set 1 is page 56, offset 1. An unusable byte does not fail the load; the key gets Level1.
TEST(ApcSim, TheLoadGivesEachKeyItsLevels) {
    KeyboardRig sim(kOldApc);
    KeyboardEntryQ3 entry;
    connect(entry, kOldApc);
    writeByte(entry, 56, 0, 21);  // key 1, set 1
    writeByte(entry, 60, 0, 4);   // key 1, set 2: no level, the default
    writeByte(entry, 56, 1, 2);   // key 2, set 1
    ASSERT_EQ(entry.loadDeviceParam(), AppError::NoError);
    for (const KeytopEntryQ3& key : entry.keytopList) {
        if (key.code == 1) {
            EXPECT_EQ(key.apcLevel[0], L::User16);
            EXPECT_EQ(key.apcLevel[1], L::Level1);
            EXPECT_EQ(key.apcLevel[2], L::None);  // sets 3 and 4 are third-generation only
        } else if (key.code == 2) {
            EXPECT_EQ(key.apcLevel[0], L::Level3);
        }
    }
}

// An apply sends just the pages that differ from what the keyboard has taken, in page order, and
// gives up at the first failure.
TEST(ApcSim, ApplyingLevelsRefusesWhatTheKeyboardCannotHoldAndStopsAtAFailedPage) {
    KeyboardRig sim(kOldApc);
    KeyboardEntryQ3 entry;
    connect(entry, kOldApc);
    // Connecting has already exchanged frames; without this the check for an empty log below would
    // fail.
    sim.clearLog();
    // Modes the keyboard has no byte for: nothing is sent.
    for (const auto& [function, level] :
         {std::pair{F::Separate3, L::Level1}, std::pair{F::Collective, L::User01},
          std::pair{F::None, L::Level1}}) {
        entry.apcFunction = function;
        entry.apcLevel = level;
        EXPECT_EQ(entry.Q3_ApplyApcLevel(), AppError::BadParam) << toName(function);
    }
    EXPECT_TRUE(sim.device()->frameLog().records().empty());

    // Keys 1 (set 1, page 56) and 40 (set 2, page 61) change; the write of
    // page 56 fails, so the transaction stops there.
    entry.apcFunction = F::Separate1;
    entry.apcLevel = L::Level1;
    // With the mode already on the keyboard, the applies that follow have nothing but key pages to
    // write.
    ASSERT_EQ(entry.Q3_ApplyApcLevel(), AppError::NoError);  // the mode byte (4) goes out
    for (KeytopEntryQ3& key : entry.keytopList) {
        if (key.code == 1) {
            key.apcLevel[0] = L::User02;
        } else if (key.code == 40) {
            key.apcLevel[1] = L::Level4;
        }
    }
    // Kept to show that the page after the failed one was left untouched.
    const auto page61 = sim.workingPage(61);
    sim.clearLog();
    // Added right before the apply, so that it meets the first page written, 56.
    sim.device()->addFault(devsim::Fault{devsim::FaultKind::WrongStatus, 1, 0, 1});
    EXPECT_EQ(entry.Q3_ApplyApcLevel(), AppError::RecvErrorStore);
    EXPECT_EQ(sim.pages(0xC2), std::vector<int>{56});
    EXPECT_EQ(sim.workingPage(61), page61);
    // The failed page is still owed: the next apply sends both.
    sim.clearLog();
    // Nothing is edited between the two applies, so page 56 goes out again only because a failed
    // write does not mark it as stored.
    EXPECT_EQ(entry.Q3_ApplyApcLevel(), AppError::NoError);
    EXPECT_EQ(sim.pages(0xC2), (std::vector<int>{56, 61}));
    EXPECT_EQ(sim.workingPage(56)[0], 7);  // User02
    // Key 40 has index 39, which is 32 + 7: the second page of set 2, offset 7.
    EXPECT_EQ(sim.workingPage(61)[7], 3);  // Level4, key 40
}

// Two keyboards at different locations share one rig, so the same call can be made with and
// without the feature.
TEST(ApcSim, UserLevelsNeedTheFeature) {
    KeyboardRig sim(std::vector<std::string>{
        "keyboard-q3 " + std::string(kOldApc) + " 0x01100000 usb 01.05",
        "keyboard-q3 " + std::string(kThirdGen) + " 0x01200000 usb 01.05"});
    KeyboardEntryQ3 without;
    connect(without, kOldApc);
    Q3_ApcUserCustomParam level;
    // Set to something other than zero, to show that a refused read clears the caller's structure
    // and leaves no old values in it.
    level.actuationPoint = 7;
    EXPECT_EQ(without.Q3_GetApcUserCustomSetting(0, level), AppError::BadDevice);
    EXPECT_EQ(level.actuationPoint, 0);
    KeyboardEntryQ3 with;
    connect(with, kThirdGen, 0x01200000);
    // Level indexes run from 0 to 15, so 16 is the first one refused.
    EXPECT_EQ(with.Q3_GetApcUserCustomSetting(16, level), AppError::BadParam);
    ASSERT_EQ(with.Q3_GetApcUserCustomSetting(3, level), AppError::NoError);
    // The simulated keyboard's level n: actuation point 150 + 10 n, distances 10.
    EXPECT_EQ(level.actuationPoint, 180);
    EXPECT_EQ(level.dynamicModeOffDistance, 10);
    EXPECT_EQ(level.dynamicModeOnDistance, 10);
    EXPECT_FALSE(level.dynamicModeContinuousSwitch);
}

// Each colour channel is stored as on or off: 0.6 counts as on, 0.4 as off. Red is bit 4, green 2
// and blue 1, so red with blue gives 5. Brightness is stored as a step code, 50 as 2 and 100 as 4.
TEST(IndicatorLedSim, ColourAndBrightnessRoundTrip) {
    KeyboardRig sim(kOldApc);
    KeyboardEntryQ3 entry;
    connect(entry, kOldApc);
    platform::Color colour;
    int brightness = 0;
    ASSERT_EQ(entry.Q3_GetIndicatorLed(colour, brightness), AppError::NoError);
    EXPECT_EQ(brightness, 75);  // as the simulated keyboard starts
    struct Case {
        platform::Color set;
        int brightness;
        int colourBits;
        int code;
        platform::Color read;
        int readBrightness;
    };
    const Case cases[] = {
        {{1, 0, 1, 1}, 50, 5, 2, {1, 0, 1, 1}, 50},
        {{0.2, 0.6, 0.4, 1}, 0, 2, 0, {0, 1, 0, 1}, 0},
        {{0, 0, 1, 1}, 30, 1, 4, {0, 0, 1, 1}, 100},  // not a step: full brightness
    };
    for (const Case& c : cases) {
        ASSERT_EQ(entry.Q3_SetIndicatorLed(c.set, c.brightness), AppError::NoError);
        // The stored bytes are checked between the set and the get, since a mistake made alike in
        // both directions would still round trip.
        EXPECT_EQ(sim.workingPage(50)[0], c.code);
        EXPECT_EQ(sim.workingPage(51)[0], c.colourBits);
        ASSERT_EQ(entry.Q3_GetIndicatorLed(colour, brightness), AppError::NoError);
        EXPECT_EQ(colour.red, c.read.red);
        EXPECT_EQ(colour.green, c.read.green);
        EXPECT_EQ(colour.blue, c.read.blue);
        EXPECT_EQ(brightness, c.readBrightness);
    }
}

}  // namespace
}  // namespace kalvero
