/*
 * Checks that keyboard settings survive the way into a profile file and back onto the device. The
 * first two tests stay in memory: one runs the XML writer against the reader, the other feeds the
 * reader hand-written text. The fixture tests use UserProfile::Write() and Read() on an archive in
 * a temporary folder, and let UserProfile::Apply() send to a simulated keyboard, whose frame log
 * and stored tables show the outcome. The log collects frames over the whole test, so it has to be
 * empty before a step whose frames are judged.
 */
#include <gtest/gtest.h>

#include "CommonSource/XML/ProfileTestSupport.h"
#include "platform/core/TempFolder.h"
#include "q2app/Device/KeyboardEntry.h"
#include "q2app/Device/Q2Rig.h"
#include "q2app/XML/RecordingController.h"
#include "q2app/XML/UserProfile.h"
#include "q2app/XML/UserProfileXML.h"

namespace kalvero::q2 {
namespace {

using test::kKeyboardLocation;

UserProfileFile readBack(const UserProfileFile& profile) {
    return kalvero::test::parsed<UserProfileXML>(*UserProfileXML::construct(profile)).userProfile;
}

TEST(Q2KeyboardProfileXML, WritesAndReadsBack) {
    UserProfileFile p;
    p.type = "User Profile";
    // The ampersand and the less-than sign have to be escaped by the writer, or the document would
    // not parse.
    p.comment = "a & b < c";
    // Init does not survive the round trip: both functions are expected back as None, just as the
    // reader treats the text Init in the next test.
    p.apcFunction = FunctionItem::Init;
    p.ledFunction = FunctionItem::Init;
    p.ledBrightness = LedBrightness::Level2;
    p.ledShootingStarInterval = LedInterval::Level9;
    p.ledPressedKeyLightingLedSelect = ColorSelect::UserSetting3;
    p.ledShootingStarColor = "FF102030";
    p.keyLock = KeyLockFunction::Enable;
    p.apcFunctionEnable = true;
    p.keytopList = {{KeytopEntryType::LedIndicator,
                     "Caps",
                     7,
                     ApcLevel::Low,
                     {"FF000001", "", "FF000003"},
                     KeytopLock::Lock}};
    const UserProfileFile q = readBack(p);
    EXPECT_EQ(q.comment, "a & b < c");
    EXPECT_EQ(q.keyboardType, AppKeyboardType::None);  // written empty
    EXPECT_EQ(q.apcFunction, FunctionItem::None);
    EXPECT_EQ(q.ledFunction, FunctionItem::None);
    EXPECT_EQ(q.ledBrightness, LedBrightness::Level2);
    EXPECT_EQ(q.ledShootingStarInterval, LedInterval::Level9);
    EXPECT_EQ(q.ledPressedKeyLightingLedSelect, ColorSelect::UserSetting3);
    EXPECT_EQ(q.ledShootingStarColor, "FF102030");
    EXPECT_EQ(q.keyLock, KeyLockFunction::Enable);
    EXPECT_TRUE(q.apcFunctionEnable);
    EXPECT_FALSE(q.ledFunctionEnable);
    ASSERT_EQ(q.keytopList.size(), 1u);
    const auto& key = q.keytopList[0];
    EXPECT_EQ(key.type, KeytopEntryType::LedIndicator);
    EXPECT_EQ(key.code, 7);
    EXPECT_EQ(key.apcLevel, ApcLevel::Low);
    EXPECT_EQ(key.keytopLock, KeytopLock::Lock);
    // A transparent colour keeps its place.
    EXPECT_EQ(key.userColor, (std::vector<std::string>{"FF000001", "", "FF000003"}));
}

TEST(Q2KeyboardProfileXML, FallbacksOfTheReader) {
    // Names match by exact case and numbers by their whole text, and a mismatch falls back without
    // failing the document. So TRUE reads as false, high as None, lock as Unlock, and 1x gives
    // code 0 rather than 1. An entry of unknown type still stays in the list.
    const UserProfileFile p =
        kalvero::test::parsed<UserProfileXML>(
            "<UserProfileFile><KeyboardType>KALVERO_RGB_US108</KeyboardType>"
            "<ApcFunctionEnable>TRUE</ApcFunctionEnable><ApcLevel>high</ApcLevel>"
            "<LedFunction>Init</LedFunction><KeyLock>enable</KeyLock><keytopList><KeytopEntry>"
            "<Type>Key</Type><Code>1x</Code><KeytopLock>lock</KeytopLock></KeytopEntry>"
            "</keytopList></UserProfileFile>")
            .userProfile;
    EXPECT_EQ(p.keyboardType, AppKeyboardType::KALVERO_RGB_US108);
    EXPECT_FALSE(p.apcFunctionEnable);
    EXPECT_EQ(p.apcLevel, ApcLevel::None);
    EXPECT_EQ(p.ledFunction, FunctionItem::None);
    EXPECT_EQ(p.keyLock, KeyLockFunction::Disable);
    ASSERT_EQ(p.keytopList.size(), 1u);
    EXPECT_EQ(p.keytopList[0].type, KeytopEntryType::None);
    EXPECT_EQ(p.keytopList[0].code, 0);
    EXPECT_EQ(p.keytopList[0].keytopLock, KeytopLock::Unlock);
}

// The key list is picked for its edge cases: two buttons sharing code 5, one button with code 255,
// and an indicator that is Low and locked but is no button.
class Q2KeyboardProfile : public ::testing::Test {
  protected:
    // Builds the keyboard's own entry, whose lock field is lock; the profile's KeytopEntry calls
    // it keytopLock and holds colours as text.
    static KeytopEntry key(KeytopEntryType type, int code, ApcLevel level, KeytopLock lock) {
        KeytopEntry k;
        k.type = type;
        k.name = "K" + std::to_string(code);
        k.code = code;
        k.apcLevel = level;
        k.lock = lock;
        return k;
    }
    void SetUp() override {
        keyboard.keyboardType = AppKeyboardType::KALVERO_JP108;
        keyboard.keytopList = {
            key(KeytopEntryType::Button, 3, ApcLevel::Low, KeytopLock::Lock),
            key(KeytopEntryType::Button, 5, ApcLevel::Middle, KeytopLock::Unlock),
            key(KeytopEntryType::Button, 5, ApcLevel::Low, KeytopLock::Lock),  // same code
            key(KeytopEntryType::Button, 255, ApcLevel::Low, KeytopLock::Lock),
            key(KeytopEntryType::LedIndicator, 9, ApcLevel::Low, KeytopLock::Lock),
        };
        ASSERT_EQ(keyboard.open(kKeyboardLocation), kalvero::AppError::NoError);
        // Frames sent while opening must not count as frames of Apply().
        rig.device()->frameLog().clear();
    }
    std::vector<std::uint8_t> commands() {
        std::vector<std::uint8_t> list;
        for (const auto& frame : rig.hostFrames()) {
            list.push_back(frame[3]);
        }
        return list;
    }
    // The type equals the fixture's, as Apply() refuses another one, and both enable flags are on
    // so that a test can switch off just one.
    UserProfileFile profileWith(const std::vector<UserProfileFile::KeytopEntry>& keys) {
        UserProfileFile p;
        p.keyboardType = AppKeyboardType::KALVERO_JP108;
        p.apcFunctionEnable = true;
        p.keyLockFunctionEnable = true;
        p.keytopList = keys;
        return p;
    }

    test::Q2Rig rig;
    platform::TempFolder folder;
    KeyboardEntry keyboard;
    // The caller's choice of parts. A part is sent only when it is chosen here and also enabled in
    // the profile.
    const std::map<ProfileEntry, bool> both{{ProfileEntry::Apc, true},
                                            {ProfileEntry::KeyLock, true}};
};

TEST_F(Q2KeyboardProfile, SavesModelsSideBySide) {
    const std::string file = folder.path() + "/mine.prf";
    // Colours become hex text with alpha first: opaque red {1, 0, 0, 1} is stored as FFFF0000, and
    // a default Color as an empty string.
    keyboard.keytopList[0].userColor = {platform::Color{1, 0, 0, 1}, platform::Color{},
                                        platform::Color{0, 0, 1, 1}};
    ASSERT_EQ(UserProfile::Write(file, "TX1", keyboard, "first%20one"), AppError::NoError);
    // The changed type tells the two members apart: TX1 must still say JP108 after TX2 joined it
    // in the same file.
    keyboard.keyboardType = AppKeyboardType::KALVERO_JP112;
    ASSERT_EQ(UserProfile::Write(file, "TX2", keyboard, "50%"), AppError::NoError);
    EXPECT_TRUE(UserProfile::contains(file, "TX1"));
    EXPECT_TRUE(UserProfile::contains(file, "TX2"));
    EXPECT_FALSE(UserProfile::contains(file, "TX3"));

    UserProfileFile first;
    ASSERT_EQ(UserProfile::Read(file, "TX1", first), AppError::NoError);
    EXPECT_EQ(first.type, "User Profile");
    EXPECT_EQ(first.name, "mine");
    EXPECT_EQ(first.comment, "first one");
    EXPECT_EQ(first.keyboardType, AppKeyboardType::KALVERO_JP108);
    EXPECT_TRUE(first.keyLockFunctionEnable);
    ASSERT_EQ(first.keytopList.size(), 5u);
    EXPECT_EQ(first.keytopList[0].userColor,
              (std::vector<std::string>{"FFFF0000", "", "FF0000FF"}));
    EXPECT_EQ(first.keytopList[2].apcLevel, ApcLevel::Low);

    UserProfileFile second;
    ASSERT_EQ(UserProfile::Read(file, "TX2", second), AppError::NoError);
    EXPECT_EQ(second.keyboardType, AppKeyboardType::KALVERO_JP112);
    EXPECT_EQ(second.comment, "50%");  // a malformed escape stays as stored

    UserProfileFile none;
    EXPECT_EQ(UserProfile::Read(file, "TX3", none), AppError::FileRead);
}

TEST_F(Q2KeyboardProfile, ApplySendsTheTablesOfTheKeyboard) {
    // The profile names one key twice (the first matching key takes it), a key the
    // keyboard lacks and the indicator, which is no button.
    const UserProfileFile p = profileWith({
        {KeytopEntryType::Button, "", 5, ApcLevel::High, {}, KeytopLock::Lock},
        {KeytopEntryType::Button, "", 77, ApcLevel::Low, {}, KeytopLock::Lock},
        {KeytopEntryType::LedIndicator, "", 9, ApcLevel::High, {}, KeytopLock::Unlock},
    });
    ASSERT_EQ(UserProfile::Apply(keyboard, p, both), AppError::NoError);
    EXPECT_EQ(keyboard.keytopList[1].apcLevel, ApcLevel::High);
    EXPECT_EQ(keyboard.keytopList[2].apcLevel, ApcLevel::Low);  // the second of code 5
    EXPECT_EQ(keyboard.keytopList[4].apcLevel, ApcLevel::Low);
    rig.withModel([](devsim::KeyboardQ2Model& model) {
        // The tables are indexed by key code, with 2 for Low and 0 for High. The profile raised
        // the first key of code 5 to High, but the second is still Low and overwrites the entry,
        // which ends at 2.
        const auto& s = model.settings();
        EXPECT_EQ(s.apc[3], 2);  // Low
        EXPECT_EQ(s.apc[5], 2);  // the later key of code 5 decides
        EXPECT_EQ(s.apc[9], 0);  // no button: High
        EXPECT_EQ(s.apc[77], 0);
        // Code 255 cut to seven bits would be 127, so the zeros here and in the locks show that
        // this Low, locked button does not wrap into the tables.
        EXPECT_EQ(s.apc[127], 0);
        EXPECT_EQ(s.locks[3], 1);
        EXPECT_EQ(s.locks[5], 1);
        EXPECT_EQ(s.locks[9], 0);
        EXPECT_EQ(s.locks[127], 0);
    });
}

TEST_F(Q2KeyboardProfile, ApplySendsOnlyWhatTheFileAndTheChoiceCarry) {
    UserProfileFile p = profileWith({});
    p.keyboardType = AppKeyboardType::KALVERO_JP112;
    EXPECT_EQ(UserProfile::Apply(keyboard, p, both), AppError::BadParam);
    EXPECT_TRUE(commands().empty());

    p.keyboardType = AppKeyboardType::KALVERO_JP108;
    // With the levels disabled in the file this run yields the lock commands alone, kept for the
    // comparison at the end.
    p.apcFunctionEnable = false;
    ASSERT_EQ(UserProfile::Apply(keyboard, p, both), AppError::NoError);
    const std::vector<std::uint8_t> locksOnly = commands();
    ASSERT_FALSE(locksOnly.empty());
    rig.device()->frameLog().clear();
    // The levels are chosen but disabled, the locks enabled but not chosen: nothing is sent, and
    // that counts as success.
    ASSERT_EQ(UserProfile::Apply(keyboard, p, {{ProfileEntry::Apc, true}}), AppError::NoError);
    EXPECT_TRUE(commands().empty());
    p.apcFunctionEnable = true;
    ASSERT_EQ(UserProfile::Apply(keyboard, p, {{ProfileEntry::Apc, true}}), AppError::NoError);
    EXPECT_FALSE(commands().empty());
    EXPECT_NE(commands().front(), locksOnly.front());
}

TEST_F(Q2KeyboardProfile, AFailingCommandIsReportedOnceAndStopsTheApply) {
    test::RecordingController controller;
    // The pointer is shared by the whole program and the controller is local, so it goes back to
    // null at the end; later tests would otherwise reach a destroyed object.
    AppParam::mainController = &controller;
    // The error is expected under this selected location, not under the one the keyboard was
    // opened with.
    AppParam::selectDeviceLocation = 0x0123;
    rig.addFault(devsim::FaultKind::WrongStatus, 1, 0, 1);
    EXPECT_NE(UserProfile::Apply(keyboard, profileWith({}), both), AppError::NoError);
    EXPECT_EQ(controller.errors, (std::vector<std::int32_t>{0x0123}));
    // The first packet of the levels failed: no lock packet followed.
    EXPECT_EQ(commands().size(), 1u);
    AppParam::mainController = nullptr;
}

}  // namespace
}  // namespace kalvero::q2
