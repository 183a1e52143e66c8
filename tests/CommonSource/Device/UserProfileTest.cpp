/*
 * Drives user profiles end to end against simulated keyboards: settings are captured from an entry
 * into a .prf file, read back into a UserProfileFile, and applied to a keyboard. Results are
 * judged on three sides, namely the returned AppError, the entry's edit copy, and the pages or
 * frames the simulator recorded. Tests that count frames clear the log just before Apply, because
 * connecting and customising also produce traffic. The tests for refused profiles expect no frame
 * at all, while those with a failing write look at what was still applied afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Device/UserProfile.h"
#include "CommonSource/XML/AppUtilProfile.h"
#include "CommonSource/XML/FileIndex.h"
#include "CommonSource/XML/ZipUtil.h"
#include "KeyboardRig.h"
#include "platform/core/TempFolder.h"

namespace kalvero {
namespace {

using test::connect;
using test::KeyboardRig;
// These must equal the locations in the simulator's device lines, as they select which of the two
// keyboards is opened or inspected.
constexpr std::int64_t kFirst = 0x01100000;
constexpr std::int64_t kSecond = 0x01200000;
constexpr auto ROM = Q3_MemorySurface::ROM;
const std::string kModel = "Q4HA110101";

// Changes a setting of every kind a profile carries.
void customise(KeyboardEntryQ3& k) {
    // A gtest ASSERT here only returns from this helper, so the calling test carries on after a
    // failure.
    ASSERT_EQ(k.Q3_SetInfo(Q3_FirmwareInfo::DeviceName, "Studio"), AppError::NoError);
    ASSERT_EQ(k.Q3_SetInfo(Q3_FirmwareInfo::Slot2, "Laptop"), AppError::NoError);
    // Changing keytopList alters only the entry. Q3_ApplyApcLevel below carries the levels to the
    // keyboard.
    for (KeytopEntryQ3& key : k.keytopList) {
        if (key.code == 10)
            key.apcLevel = {ApcLevel::User03, ApcLevel::User05, ApcLevel::User07, ApcLevel::User09};
    }
    ASSERT_EQ(k.Q3_ApplyApcLevel(), AppError::NoError);
    // Keymap words are indexed by key code minus one, so key 10 is word 9 of a layer. The setter
    // changes only the edit copy, and the page writes that follow send it.
    k.SetMemoryMapWord(ROM, 72, 9, 0x1099);   // key 10, A function layer
    k.SetMemoryMapWord(ROM, 162, 9, 0x10C2);  // key 10, D normal layer
    ASSERT_EQ(k._CMD_WriteWithUpdateROM(72), AppError::NoError);
    ASSERT_EQ(k._CMD_WriteWithUpdateROM(162), AppError::NoError);
    ASSERT_EQ(k.Q3_SetApcUserCustomSetting(2, Q3_ApcUserCustomParam{300, 12, 34, true}),
              AppError::NoError);
    // Shortcut keys take two bytes each from the start of page 45, so bytes 6 and 7 are the fourth
    // one.
    k.SetMemoryMapByte(ROM, 45, 6, 0x05);
    k.SetMemoryMapByte(ROM, 45, 7, 0x1D);
    ASSERT_EQ(k._CMD_WriteWithUpdateROM(45), AppError::NoError);
    // Macro names start at page 8 and repeat every four pages, which makes page 12 the second
    // macro. The capture test therefore looks for "Hello" in macroParam[1].
    k.SetMemoryMapByte(ROM, 7, 0, 1);
    k.SetMemoryMapAscii(ROM, 12, "Hello", 16);
    k.SetMemoryMapWord(ROM, 13, 0, 0x8004);
    k.SetMemoryMapByte(ROM, 12, 17, 3);
    for (int page : {7, 12, 13})
        ASSERT_EQ(k._CMD_WriteWithUpdateROM(page), AppError::NoError);
}

// The profile the keyboard's current settings make, through a file.
UserProfileFile profileOf(KeyboardEntryQ3& keyboard, const platform::TempFolder& folder) {
    const std::string path = folder.path() + "/Current.prf";
    UserProfileFile profile;
    // EXPECT is used because the ASSERT macros need a function that returns void. After a failure
    // the caller gets a profile that may be empty or partly filled.
    EXPECT_EQ(UserProfile::Write(path, keyboard.profileExt(), keyboard, ""), AppError::NoError);
    EXPECT_EQ(UserProfile::Read(path, keyboard.profileExt(), profile), AppError::NoError);
    return profile;
}

// The edit copy of a ROM page, to compare with what the keyboard holds.
std::vector<std::uint8_t> editCopy(const KeyboardEntryQ3& keyboard, int page) {
    std::vector<std::uint8_t> bytes;
    // Reads byte by byte through the const getter, so the result can be compared directly with a
    // simulator page of 32 bytes.
    for (int offset = 0; offset < 32; ++offset) {
        bytes.push_back(keyboard.RefMemoryMapByte(ROM, page, offset));
    }
    return bytes;
}

// Matches on type as well as code and returns the first hit, or null. The pointer goes into the
// entry's own keytopList, so it is valid only until that list is changed in size or replaced.
const KeytopEntryQ3* keyOf(const KeyboardEntryQ3& keyboard, KeytopEntryType type, int code) {
    for (const KeytopEntryQ3& key : keyboard.keytopList) {
        if (key.type == type && key.code == code) {
            return &key;
        }
    }
    return nullptr;
}

// The first pages of the four keymap layers, and of the four more of
// third-generation APC keyboards.
constexpr int kLayers[] = {64, 72, 80, 88, 146, 154, 162, 170};

// Pairs of first and last page, both inclusive. Page 48 is left out on purpose: it holds the APC
// mode, which the capture test expects to stay as it was.
const std::vector<std::pair<int, int>> kProfilePages = {{4, 6},   {7, 39},    {40, 45},  {56, 63},
                                                        {64, 95}, {138, 145}, {146, 177}};

// Two keyboards of the same model start out different, and after one profile is carried across,
// the pages it covers must match byte for byte.
TEST(UserProfileSim, CaptureReadApplyGivesTheSameProfilePages) {
    KeyboardRig sim(std::vector<std::string>{"keyboard-q3 " + kModel + " 0x01100000 usb 01.05",
                                             "keyboard-q3 " + kModel + " 0x01200000 usb 01.05"});
    KeyboardEntryQ3 first;
    connect(first, kModel, kFirst);
    customise(first);
    KeyboardEntryQ3 second;
    connect(second, kModel, kSecond);
    // The second keyboard uses another APC set; a profile never carries the mode.
    second.apcFunction = FunctionItem::Separate3;
    // Sent before page 48 is recorded, so modeBefore holds the second keyboard's own mode and not
    // the first one's.
    ASSERT_EQ(second.Q3_ApplyApcLevel(), AppError::NoError);
    const auto modeBefore = sim.workingPage(48, kSecond);

    platform::TempFolder folder;
    const std::string path = folder.path() + "/Mine.prf";
    // The comment is given in escaped form and is expected back as "a b". The profile's name is
    // not passed at all; "Mine" comes from the file name without its extension.
    ASSERT_EQ(UserProfile::Write(path, first.profileExt(), first, "a%20b"), AppError::NoError);
    EXPECT_TRUE(UserProfile::contains(path, first.profileExt()));
    // One file can hold profiles for several keyboard types, so the question is asked for each
    // type and not for the file as a whole.
    EXPECT_FALSE(UserProfile::contains(path, "Q30D"));
    UserProfileFile profile;
    ASSERT_EQ(UserProfile::Read(path, first.profileExt(), profile), AppError::NoError);
    EXPECT_EQ(profile.name, "Mine");
    EXPECT_EQ(profile.comment, "a b");
    EXPECT_EQ(profile.macroParam.size(), 8u);
    EXPECT_EQ(profile.macroParam[1].name, "Hello");
    EXPECT_FALSE(profile.keyboardSupport_Macro);  // never stored

    // The map passes an explicit choice for the APC entry. Other tests here pass an empty map.
    ASSERT_EQ(UserProfile::Apply(second, profile, {{ProfileEntry::Apc, true}}), AppError::NoError);
    for (const auto& [firstPage, lastPage] : kProfilePages) {
        for (int page = firstPage; page <= lastPage; ++page) {
            // Compares the two simulators' working pages and not the entries' copies, so a value
            // that was set but never sent would show up as a difference.
            EXPECT_EQ(sim.workingPage(page, kSecond), sim.workingPage(page, kFirst)) << page;
        }
    }
    EXPECT_EQ(sim.workingPage(48, kSecond), modeBefore);
}

// A profile file is an archive with an index and one member for each keyboard type. Writing one
// type again must replace its own member and leave the other's bytes, index entry and position
// alone.
TEST(UserProfileSim, RewritingOneTypeKeepsTheOtherMember) {
    KeyboardRig sim(std::vector<std::string>{"keyboard-q3 " + kModel + " 0x01100000 usb 01.05",
                                             "keyboard-q3 Q3UD110101 0x01200000 usb 01.05"});
    KeyboardEntryQ3 q4;
    connect(q4, kModel, kFirst);
    KeyboardEntryQ3 q3;
    connect(q3, "Q3UD110101", kSecond);
    platform::TempFolder folder;
    const std::string path = folder.path() + "/Both.prf";
    // The Q3 goes in first, so it is index entry 0 and the Q4 is entry 1. The sign checks below
    // depend on that order.
    ASSERT_EQ(UserProfile::Write(path, q3.profileExt(), q3, ""), AppError::NoError);
    ASSERT_EQ(UserProfile::Write(path, q4.profileExt(), q4, ""), AppError::NoError);
    FileIndex before;
    ASSERT_EQ(AppUtil::loadProfile(path, before, "index.xml"), AppError::NoError);
    const std::string q3Bytes = ZipUtil::load(path, UserProfile::memberName("Q30D"), false);

    // Gives the second write different content, since the test needs the Q4's signature to change.
    customise(q4);
    ASSERT_EQ(UserProfile::Write(path, q4.profileExt(), q4, "again"), AppError::NoError);
    FileIndex after;
    ASSERT_EQ(AppUtil::loadProfile(path, after, "index.xml"), AppError::NoError);
    // Still two entries: writing a type that is already present replaces its entry and does not
    // add a third.
    ASSERT_EQ(after.fileIndexEntry.size(), 2u);
    EXPECT_EQ(after.fileIndexEntry[0].name, before.fileIndexEntry[0].name);
    // An unchanged signature alone would not prove that the member survived, so its raw bytes are
    // compared as well.
    EXPECT_EQ(after.fileIndexEntry[0].sign, before.fileIndexEntry[0].sign);
    EXPECT_NE(after.fileIndexEntry[1].sign, before.fileIndexEntry[1].sign);
    EXPECT_EQ(ZipUtil::load(path, UserProfile::memberName("Q30D"), false), q3Bytes);

    // A keyboard without macros: the empty macro list reads back empty.
    UserProfileFile q3Profile;
    ASSERT_EQ(UserProfile::Read(path, "Q30D", q3Profile), AppError::NoError);
    EXPECT_TRUE(q3Profile.macroParam.empty());
    EXPECT_TRUE(q3Profile.slot.empty());
    // This model has only the four base layers, against eight on keyboards with third-generation
    // APC.
    EXPECT_EQ(q3Profile.keytopList.front().keyMapping.size(), 4u);
    EXPECT_EQ(q3Profile.shortcutKeyList.size(), 8u);
    // Asking for a type the file does not hold is reported as a read error.
    EXPECT_EQ(UserProfile::Read(path, "Q99Z", q3Profile), AppError::FileRead);
}

// Each case spoils one field of a profile that is otherwise good, so a refusal can only come from
// that field.
TEST(UserProfileSim, ProfilesThatDoNotFitAreRefusedBeforeAnythingIsSent) {
    KeyboardRig sim(kModel);
    KeyboardEntryQ3 keyboard;
    connect(keyboard, kModel);
    platform::TempFolder folder;
    const std::string path = folder.path() + "/P.prf";
    ASSERT_EQ(UserProfile::Write(path, keyboard.profileExt(), keyboard, ""), AppError::NoError);
    UserProfileFile good;
    ASSERT_EQ(UserProfile::Read(path, keyboard.profileExt(), good), AppError::NoError);

    struct Case {
        const char* label;
        void (*spoil)(UserProfileFile&);
    };
    // Several cases sit one past a limit, such as 9 macros for 8 places, a next macro of 256 for a
    // byte, or a 33-character device name for a 32-byte page. Others break a rule of form, such as
    // text that is not ASCII or a key with a single APC level.
    const Case cases[] = {
        {"other keyboard type", [](UserProfileFile& p) { p.keyboardType = "Q30D"; }},
        {"nine macros", [](UserProfileFile& p) { p.macroParam.resize(9); }},
        {"seventeen shortcut keys", [](UserProfileFile& p) { p.shortcutKeyList.resize(17); }},
        {"seventeen user levels", [](UserProfileFile& p) { p.apcUserCustomParamList.resize(17); }},
        {"key code beyond 16 bits",
         [](UserProfileFile& p) { p.keytopList[3].keyMapping[0] = 70000; }},
        {"shortcut key code beyond a byte",
         [](UserProfileFile& p) { p.shortcutKeyList[0].keyCode = 300; }},
        {"actuation point beyond a word",
         [](UserProfileFile& p) { p.apcUserCustomParamList[0].actuationPoint = 70000; }},
        {"negative distance",
         [](UserProfileFile& p) { p.apcUserCustomParamList[0].dynamicModeOnDistance = -1; }},
        {"next macro beyond a byte", [](UserProfileFile& p) { p.macroParam[0].nextMacro = 256; }},
        {"49 event words", [](UserProfileFile& p) { p.macroParam[0].macroArray.resize(49); }},
        {"device name not ASCII", [](UserProfileFile& p) { p.deviceName = "Ger\xC3\xA4t"; }},
        {"device name too long", [](UserProfileFile& p) { p.deviceName = std::string(33, 'x'); }},
        {"slot name not ASCII", [](UserProfileFile& p) { p.slot[3] = "\xC3\xA9"; }},
        {"macro name too long",
         [](UserProfileFile& p) { p.macroParam[0].name = std::string(17, 'm'); }},
        {"key without two levels", [](UserProfileFile& p) { p.keytopList[0].apcLevel.resize(1); }},
    };
    for (const Case& c : cases) {
        // A fresh copy each round keeps the damage of one case from reaching the next.
        UserProfileFile profile = good;
        c.spoil(profile);
        sim.clearLog();
        EXPECT_EQ(UserProfile::Apply(keyboard, profile, {}), AppError::BadParam) << c.label;
        // The log must hold no frames of any kind, so the whole profile has to be checked before
        // the first command. Checking each part just before sending it would leave the keyboard
        // half changed.
        EXPECT_TRUE(sim.device()->frameLog().records().empty()) << c.label;
    }
    sim.clearLog();
    // The unspoiled profile is accepted, which shows that the refusals above came from the spoiled
    // fields. It was captured from this same keyboard, so no page differs and no ROM write is
    // sent.
    EXPECT_EQ(UserProfile::Apply(keyboard, good, {}), AppError::NoError);
    EXPECT_TRUE(sim.pages(0xC2).empty());  // the same settings: nothing to send
}

TEST(UserProfileSim, FeaturesTheKeyboardLacksAreRefused) {
    KeyboardRig sim("Q3UD110101");  // no feature bits
    KeyboardEntryQ3 keyboard;
    connect(keyboard, "Q3UD110101");
    platform::TempFolder folder;
    const std::string path = folder.path() + "/P.prf";
    ASSERT_EQ(UserProfile::Write(path, keyboard.profileExt(), keyboard, ""), AppError::NoError);
    // Walks over the feature flags as pointers to members, so one body tests each flag in turn.
    for (bool UserProfileFile::*feature : {&UserProfileFile::keyboardSupport_ApcUserCustom,
                                           &UserProfileFile::keyboardSupport_ShortcutKey,
                                           &UserProfileFile::keyboardSupport_3rdGenAPC,
                                           &UserProfileFile::keyboardSupport_3rdGenAPCdynamic}) {
        UserProfileFile profile;
        // The profile is read again for each flag, so only the one under test is set beyond what
        // the keyboard supports.
        ASSERT_EQ(UserProfile::Read(path, keyboard.profileExt(), profile), AppError::NoError);
        profile.*feature = true;
        sim.clearLog();
        EXPECT_EQ(UserProfile::Apply(keyboard, profile, {}), AppError::BadParam);
        EXPECT_TRUE(sim.device()->frameLog().records().empty());
    }
}

TEST(UserProfileSim, AFailedWriteIsReported) {
    KeyboardRig sim(kModel);
    KeyboardEntryQ3 keyboard;
    connect(keyboard, kModel);
    platform::TempFolder folder;
    const std::string path = folder.path() + "/P.prf";
    customise(keyboard);
    ASSERT_EQ(UserProfile::Write(path, keyboard.profileExt(), keyboard, "100%"), AppError::NoError);
    UserProfileFile profile;
    ASSERT_EQ(UserProfile::Read(path, keyboard.profileExt(), profile), AppError::NoError);
    EXPECT_EQ(profile.comment, "100%");  // not a valid escape: kept as it is
    // Makes the profile differ from the keyboard. Without a difference there would be no page to
    // write and so no failed write to report.
    profile.deviceName = "Other";
    sim.device()->addFault(devsim::Fault{devsim::FaultKind::WrongStatus, 1, 0, 1});
    EXPECT_EQ(UserProfile::Apply(keyboard, profile, {}), AppError::RecvErrorStore);
}

// Covers what Apply leaves out without failing: a slot list of the wrong length, APC levels for an
// indicator, and entries that match no key. The call still returns NoError, so each omission has
// to be checked on its own.
TEST(UserProfileSim, OnlyPairedEntriesAndAFullSlotListAreApplied) {
    KeyboardRig sim(kModel);
    KeyboardEntryQ3 keyboard;
    connect(keyboard, kModel);
    // Slot names belong to wireless models. The slot checks below would prove nothing on a
    // keyboard without them.
    ASSERT_EQ(keyboard.keyboardRerirezType, Q3_KeyboardRerirezType::Hybrid);
    platform::TempFolder folder;
    UserProfileFile profile = profileOf(keyboard, folder);
    ASSERT_EQ(profile.slot.size(), 4u);
    profile.deviceName = "Renamed";
    profile.slot = {"One", "Two", "Three"};  // three names: no slot is written

    // Two key numbers no key uses.
    std::vector<int> freeCodes;
    // A layer has 8 pages of 16 words, so codes 1 to 128 are the ones whose word stays inside it.
    // Code 128 is word 127, the last word of the layer's eighth page.
    for (int code = 1; code <= 128 && freeCodes.size() < 2; ++code) {
        if (keyOf(keyboard, KeytopEntryType::Button, code) == nullptr) {
            freeCodes.push_back(code);
        }
    }
    // Later steps use both codes as indexes, so the test has to stop here if the model leaves
    // fewer than two free.
    ASSERT_EQ(freeCodes.size(), 2u);

    // A paired indicator: its keymap words, no levels. The definitions give
    // indicators no key number; this one gets a free one, on both sides.
    const auto indicator =
        std::find_if(profile.keytopList.begin(), profile.keytopList.end(),
                     [](const auto& key) { return key.type == KeytopEntryType::LedIndicator; });
    ASSERT_NE(indicator, profile.keytopList.end());
    const auto led = std::find_if(
        keyboard.keytopList.begin(), keyboard.keytopList.end(), [&](const KeytopEntryQ3& key) {
            // Pairing goes by type and code together, so the indicator's partner is found the same
            // way before both are renumbered.
            return key.type == KeytopEntryType::LedIndicator && key.code == indicator->code;
        });
    ASSERT_NE(led, keyboard.keytopList.end());
    const int ledCode = freeCodes[0];
    // Both sides must get the same new code, or the entry would no longer pair and would be
    // skipped like the stray one.
    led->code = ledCode;
    indicator->code = ledCode;
    // Taken before Apply as the expected value. The profile then asks for User05 on the indicator,
    // so levels applied by mistake would show.
    const auto ledLevels = led->apcLevel;
    indicator->apcLevel.assign(4, ApcLevel::User05);
    indicator->keyMapping.assign(8, 0);
    for (std::size_t layer = 0; layer < 8; ++layer) {
        // Each layer gets its own value, 0x1100 to 0x1107, so a word written to the wrong layer
        // would be noticed.
        indicator->keyMapping[layer] = 0x1100 + static_cast<std::int64_t>(layer);
    }

    // An entry no key of the keyboard matches: skipped, keymap codes included.
    const int stray = freeCodes[1];
    // Copied from a real entry so that its other fields are plausible. Only the type, code, levels
    // and mapping are replaced.
    UserProfileFile::KeytopEntry unpaired = profile.keytopList.front();
    unpaired.type = KeytopEntryType::Button;
    unpaired.code = stray;
    unpaired.apcLevel.assign(4, ApcLevel::User09);
    unpaired.keyMapping.assign(8, 0x10AA);
    profile.keytopList.push_back(unpaired);
    std::vector<std::uint16_t> strayWords;
    for (int layer : kLayers) {
        // Remembers what each layer held at the stray code, because those words need not be zero.
        strayWords.push_back(keyboard.RefMemoryMapWord(ROM, layer, stray - 1));
    }

    sim.clearLog();
    ASSERT_EQ(UserProfile::Apply(keyboard, profile, {}), AppError::NoError);
    const std::vector<int> written = sim.pages(0xC2);
    // Page 40 holds the device name and is written exactly once, which also shows that Apply went
    // ahead despite the short slot list.
    EXPECT_EQ(std::count(written.begin(), written.end(), 40), 1);
    // Pages 41 to 44 hold the four slot names. With three names given, not even the first three
    // may be written.
    for (int slotPage = 41; slotPage <= 44; ++slotPage) {
        EXPECT_EQ(std::count(written.begin(), written.end(), slotPage), 0) << slotPage;
    }
    EXPECT_EQ(keyOf(keyboard, KeytopEntryType::LedIndicator, ledCode)->apcLevel, ledLevels);
    for (std::size_t layer = 0; layer < 8; ++layer) {
        const int page = kLayers[layer];
        EXPECT_EQ(keyboard.RefMemoryMapWord(ROM, page, ledCode - 1), 0x1100 + layer) << page;
        EXPECT_EQ(keyboard.RefMemoryMapWord(ROM, page, stray - 1), strayWords[layer]) << page;
        // Finds the page that really holds the word. Code 20, for example, is word 19, which lies
        // in the layer's second page as 19 / 16 = 1.
        const int held = page + (ledCode - 1) / 16;
        // The edit copy alone would pass even if nothing had been sent, so the page is also
        // compared with the keyboard's own.
        EXPECT_EQ(sim.workingPage(held), editCopy(keyboard, held)) << held;
    }
}

// After a failed name write Apply passes over the key levels and keymap, yet goes on with shortcut
// keys and macros. The error is still returned even though the later writes succeed.
TEST(UserProfileSim, AFailedDeviceNameWriteKeepsTheKeysButStillWritesShortcutsAndMacros) {
    KeyboardRig sim(kModel);
    KeyboardEntryQ3 keyboard;
    connect(keyboard, kModel);
    platform::TempFolder folder;
    UserProfileFile profile = profileOf(keyboard, folder);
    profile.deviceName = "Other";
    auto button = std::find_if(profile.keytopList.begin(), profile.keytopList.end(),
                               [](const auto& key) { return key.type == KeytopEntryType::Button; });
    ASSERT_NE(button, profile.keytopList.end());
    const int code = static_cast<int>(button->code);
    // Levels and keymap word are saved first, and the profile is then given other values, so that
    // keys applied in spite of the failure would be seen.
    const auto levels = keyOf(keyboard, KeytopEntryType::Button, code)->apcLevel;
    const std::uint16_t word = keyboard.RefMemoryMapWord(ROM, 64, code - 1);
    button->apcLevel.assign(4, ApcLevel::User09);
    button->keyMapping.assign(8, 0x10BB);
    ASSERT_FALSE(profile.shortcutKeyList.empty());
    profile.shortcutKeyList[0] = Q3_ShortcutKeyParam{0x02, 0x2A};
    ASSERT_FALSE(profile.macroParam.empty());
    profile.macroParam[0].name = "Fresh";

    // The fault is limited to one occurrence. The writes for shortcut keys and macros that come
    // later must be answered normally.
    sim.device()->addFault(devsim::Fault{devsim::FaultKind::WrongStatus, 1, 0, 1});
    EXPECT_EQ(UserProfile::Apply(keyboard, profile, {}), AppError::RecvErrorStore);
    EXPECT_EQ(keyOf(keyboard, KeytopEntryType::Button, code)->apcLevel, levels);
    EXPECT_EQ(keyboard.RefMemoryMapWord(ROM, 64, code - 1), word);
    // The first shortcut key is read from the simulator's page, modifier byte before key code,
    // which shows it was really sent.
    const std::vector<std::uint8_t> shortcuts = sim.workingPage(45);
    EXPECT_EQ(shortcuts[0], 0x02);
    EXPECT_EQ(shortcuts[1], 0x2A);
    std::string name;
    // Page 8 starts with the first macro's name. The comparison after it confirms that the
    // keyboard holds the same page as the edit copy.
    ASSERT_EQ(keyboard.RefMemoryMapAscii(ROM, 8, name, 16), AppError::NoError);
    EXPECT_EQ(name, "Fresh");
    EXPECT_EQ(sim.workingPage(8), editCopy(keyboard, 8));
}

}  // namespace
}  // namespace kalvero
