/*
 * Checks how a KeyboardEntry joins a keyboard definition with the state of the device. loadProfile
 * reads an XML definition from a packed archive and builds the key list; after open,
 * loadDeviceParam fills that list with the levels, locks and switches held by the keyboard,
 * matched by key code. The tests write small definitions to a temporary folder and set the
 * simulator's settings directly. The last tests cover the keyboard type names and the device slot
 * in AppParam, which is static and shared between tests.
 */
#include <gtest/gtest.h>

#include "CommonSource/Device/LogLines.h"
#include "devsim/KeyboardQ2Model.h"
#include "platform/core/TempFolder.h"
#include "q2app/Device/KeyboardEntry.h"
#include "q2app/Device/Q2Rig.h"
#include "resources/definitions/ResourcePacker.h"

namespace kalvero::q2 {
namespace {

using devsim::FaultKind;
using test::kKeyboardLocation;
using Rect = platform::Rect;

// Builds one key element. The texts go into the XML as they are, so they must not contain markup;
// the same rectangles serve as keytop and key frame.
std::string key(int code, const std::string& keytop, const std::string& type = "Button",
                const std::string& ledFrame = "") {
    return "<KeytopEntry><Type>" + type + "</Type><Name>K" + std::to_string(code) +
           "</Name><Code>" + std::to_string(code) + "</Code><Group>1</Group><Keytop>" + keytop +
           "</Keytop><KeyFrame>" + keytop + "</KeyFrame><LedFrame>" + ledFrame +
           "</LedFrame></KeytopEntry>";
}

// An older keyboard definition archive with the given APC text and keys.
std::string writeDefinition(const platform::TempFolder& folder, const std::string& name,
                            const std::string& apc, const std::string& keys) {
    const std::string path = folder.path() + "/" + name;
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<KeyboardProfile><Type>Keyboard</Type>"
        "<Name>TX fixture</Name><ProfileExt>TX1234AB</ProfileExt><ProfileVersion>Def_1_2_0"
        "</ProfileVersion><VendorID>4B56</VendorID><ProductID>0250</ProductID><ModelNumber>"
        "TX1234AB</ModelNumber><KeyboardType>KALVERO_Q2_MAC_US87</KeyboardType><Offset>5,5"
        "</Offset><APC>" +
        apc +
        "</APC><IndicatorLedSettings>Enable</IndicatorLedSettings><CropFrameStyle>80FF0000,2"
        "</CropFrameStyle><LedRainbowLoopTiming>12</LedRainbowLoopTiming>" +
        keys + "</KeyboardProfile>\n";
    // An empty string from pack means success. EXPECT is used because ASSERT cannot stand in a
    // function that returns a value.
    EXPECT_EQ(resgen::ResourcePacker::pack(path, {{"Profile.xml", xml}}, {}), "");
    return path;
}

class Q2KeyboardEntry : public ::testing::Test {
  protected:
    // The picture height of 200 set here is what the expected y values are flipped in.
    void SetUp() override { AppParam::mainFrame = Rect{{0, 0}, {1000, 200}}; }

    test::Q2Rig rig;
    platform::TempFolder folder;
};

// Numbers beyond a full group of four are dropped, so the five numbers of key 0 give one
// rectangle, while the eight of key 60 give two.
TEST_F(Q2KeyboardEntry, DefinitionGivesKeysInPictureCoordinates) {
    const std::string path = writeDefinition(
        folder, "tx.key", "Enable",
        key(0, "10, 20, 30, 40, 50") + key(60, "0,0,10,10,100,0,10,10") + key(255, "1,1,1,1") +
            key(3, "0,0,4,4", "LedIndicator", "1, 2, 3, 4") + key(4, "0,0,4,4", "LedIndicator"));
    KeyboardEntry keyboard;
    EXPECT_FALSE(keyboard.isEnable());
    ASSERT_EQ(keyboard.loadProfile(path), kalvero::AppError::NoError);
    EXPECT_TRUE(keyboard.isEnable());
    EXPECT_EQ(keyboard.productID(), 0x0250u);
    EXPECT_EQ(keyboard.keyboardType, AppKeyboardType::KALVERO_Q2_MAC_US87);
    EXPECT_TRUE(keyboard.supportAPC);
    EXPECT_TRUE(keyboard.supportIndicatorLedSettings);
    EXPECT_FALSE(keyboard.supportRGBLED);
    EXPECT_EQ(keyboard.cropFrameWidth, 2.0);
    // The colour text has alpha first: 80FF0000 is alpha 0x80 and full red. The number after the
    // comma is the width.
    EXPECT_EQ(keyboard.cropFrameColor, (platform::Color{1, 0, 0, 0x80 / 255.0}));
    EXPECT_EQ(keyboard.ledRainbowLoopTiming, 12);
    ASSERT_EQ(keyboard.keytopList.size(), 5u);
    // Moved by the offset (5, 5), then flipped in the 200-point picture.
    EXPECT_EQ(keyboard.keytopList[0].keytop, (std::vector<Rect>{{{15, 135}, {30, 40}}}));
    EXPECT_EQ(keyboard.keytopList[1].keytop.size(), 2u);
    EXPECT_EQ(keyboard.keytopList[3].type, KeytopEntryType::LedIndicator);
    // The LED frame is treated the same way: 200 - (2 + 5) - 4 = 189.
    EXPECT_EQ(keyboard.keytopList[3].ledFrame, (Rect{{6, 189}, {3, 4}}));
    // An empty LED frame is flipped but not moved by the offset, hence x 0 and y 200.
    EXPECT_EQ(keyboard.keytopList[4].ledFrame, (Rect{{0, 200}, {0, 0}}));

    // A key code outside the keyboard's lists: refused, the loaded definition stays.
    const std::string bad = writeDefinition(folder, "bad.key", "Enable", key(128, "1,1,1,1"));
    testing::internal::CaptureStdout();
    EXPECT_EQ(keyboard.loadProfile(bad), kalvero::AppError::BadParam);
    EXPECT_EQ(kalvero::test::countLines(testing::internal::GetCapturedStdout(),
                                        "Keyboard Profile load Bad Param."),
              1u);
    // The path still names the first definition, so a failed load does not leave the entry half
    // changed.
    EXPECT_EQ(keyboard.profilePath, path);

    // "enable" is not "Enable".
    KeyboardEntry lower;
    ASSERT_EQ(lower.loadProfile(writeDefinition(folder, "lower.key", "enable", "")),
              kalvero::AppError::NoError);
    EXPECT_FALSE(lower.supportAPC);
}

// The key codes are out of step with their places in the list: code 5 is the fourth key, so its
// lock must turn up at index 3. Mirroring by list position would fail here.
TEST_F(Q2KeyboardEntry, LoadMirrorsTheKeyboard) {
    const std::string path = writeDefinition(
        folder, "tx.key", "Enable",
        key(0, "0,0,1,1") + key(60, "0,0,1,1") + key(255, "0,0,1,1") + key(5, "0,0,1,1"));
    rig.withModel([](devsim::KeyboardQ2Model& model) {
        auto& s = model.settings();
        s.apc.fill(0);
        s.apc[60] = 2;
        s.locks[5] = 1;
        s.brightness = 7;  // not a level: the brightest
        s.keyLock = 1;
        s.indicators[1] = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    });
    KeyboardEntry keyboard;
    ASSERT_EQ(keyboard.loadProfile(path), kalvero::AppError::NoError);
    ASSERT_EQ(keyboard.open(kKeyboardLocation), kalvero::AppError::NoError);
    EXPECT_EQ(keyboard.modelNumber(), "TX1234AB");
    ASSERT_EQ(keyboard.loadDeviceParam(), kalvero::AppError::NoError);
    EXPECT_EQ(keyboard.ledBrightness, LedBrightness::Level2);
    EXPECT_EQ(keyboard.apcLevel, ApcLevel::None);  // the keys differ
    EXPECT_EQ(keyboard.keytopList[0].apcLevel, ApcLevel::High);
    EXPECT_EQ(keyboard.keytopList[1].apcLevel, ApcLevel::Low);
    EXPECT_EQ(keyboard.keytopList[2].apcLevel, ApcLevel::None);  // code 255: never mirrored
    EXPECT_EQ(keyboard.keytopList[2].lock, KeytopLock::Unlock);
    EXPECT_EQ(keyboard.keytopList[3].lock, KeytopLock::Lock);
    EXPECT_EQ(keyboard.keyLockEnable, KeyLockFunction::Enable);
    // This is the red that comes first in the indicator colours set above; as in any read of them,
    // alpha is 0.
    EXPECT_EQ(keyboard.indicatorLedColor, (platform::Color{1, 0, 0, 0}));

    // A switch pressed on the keyboard shows as a change, once.
    rig.control("code-change", {1});
    // The second value of the pair tells whether the switch differs from the one last read.
    // Reading also stores the new state, so asking again reports no change.
    EXPECT_EQ(keyboard.loadDeviceStatus(DeviceParamPart::KeyCodeChangeStatus),
              std::make_pair(AppError::NoError, true));
    EXPECT_EQ(keyboard.loadDeviceStatus(DeviceParamPart::KeyCodeChangeStatus),
              std::make_pair(AppError::NoError, false));
    EXPECT_EQ(keyboard.stopEffect(), AppError::NoError);

    // A failing brightness read stops the level reads; the switches and locks are not read.
    rig.device()->frameLog().clear();
    // The fault hits the first command, 0x43. 0x45 still goes out after it, but the failure is
    // what loadSettings returns.
    rig.addFault(FaultKind::WrongStatus, 1, 0, 1);
    EXPECT_EQ(keyboard.loadSettings(), AppError::RecvErrorStore);
    std::vector<std::uint8_t> commands;
    for (const auto& frame : rig.hostFrames()) {
        commands.push_back(frame[3]);
    }
    EXPECT_EQ(commands, (std::vector<std::uint8_t>{0x43, 0x45}));
    // This key was High after the first load; None shows that old levels are cleared when they
    // cannot be read again.
    EXPECT_EQ(keyboard.keytopList[0].apcLevel, ApcLevel::None);
    EXPECT_EQ(keyboard.close(true), kalvero::AppError::NoError);
    EXPECT_FALSE(keyboard.hidIsOpened());
}

// AbortFirmwareUpdate is not a plain failure to open: the device stays open and its identity is
// filled in, so the caller still has to close it.
TEST_F(Q2KeyboardEntry, OpeningAKeyboardInItsUpdaterStillReadsItsIdentity) {
    rig.control("updater", {1});
    rig.control("info-layout", {2});
    KeyboardEntry keyboard;
    EXPECT_EQ(keyboard.open(kKeyboardLocation), kalvero::AppError::AbortFirmwareUpdate);
    EXPECT_EQ(keyboard.modelNumber(), "5458-3132");
    EXPECT_EQ(keyboard.firmwareVersion(), "12.10");
    EXPECT_TRUE(keyboard.hidIsOpened());
    // Closed without talking to a keyboard that has gone.
    rig.device()->frameLog().clear();
    EXPECT_EQ(keyboard.close(false), kalvero::AppError::NoError);
    EXPECT_TRUE(rig.hostFrames().empty());
}

// Without a device the switch read succeeds with its default, Disable. Since that differs from the
// Enable put in here, it is reported as a change, although no keyboard was asked.
TEST_F(Q2KeyboardEntry, SwitchReadWithoutADeviceIsDisable) {
    KeyboardEntry keyboard;
    keyboard.deviceKeyCodeChange = KeyCodeChange::Enable;
    EXPECT_EQ(keyboard.loadDeviceStatus(DeviceParamPart::KeyCodeChangeStatus),
              std::make_pair(AppError::NoError, true));
    EXPECT_EQ(keyboard.deviceKeyCodeChange, KeyCodeChange::Disable);
}

}  // namespace
}  // namespace kalvero::q2

namespace kalvero::q2 {
namespace {

// Two names lead to the same kind, so a kind cannot be turned back into its name. Unknown, empty
// or differently cased text gives None and no error.
TEST(Q2KeyboardKind, NamesAreTakenLetterForLetter) {
    using K = AppKeyboardType;
    const std::pair<const char*, K> cases[] = {{"KALVERO_RGB_US108", K::KALVERO_JP108},
                                               {"KALVERO_JP108", K::KALVERO_JP108},
                                               {"KALVERO_Q2_MAC_US87", K::KALVERO_Q2_MAC_US87},
                                               {"kalvero_jp108", K::None},
                                               {"None", K::None},
                                               {"", K::None}};
    for (const auto& [text, kind] : cases) {
        EXPECT_EQ(KeyboardEntry::keyboardTypeOf(text), kind) << text;
    }
}

// Resetting at both ends keeps a device left by another test out of this one, and this one's out
// of the next.
TEST(Q2DeviceSlot, StartsAndFallsBackToAnEmptyKeyboardEntry) {
    AppParam::resetForTesting();
    const auto first = AppParam::device();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->deviceType(), DeviceType::Keyboard);
    EXPECT_FALSE(first->isEnable());
    // The entry is kept and not made anew on each call, so callers share one object.
    EXPECT_EQ(AppParam::device(), first);
    AppParam::setDevice(nullptr);
    // The first entry is still held here, so its address cannot be used again and a different
    // pointer does mean a new entry.
    EXPECT_NE(AppParam::device(), first);
    EXPECT_TRUE(std::dynamic_pointer_cast<KeyboardEntry>(AppParam::device()));
    AppParam::resetForTesting();
}

}  // namespace
}  // namespace kalvero::q2
