/*
 * Follows a mouse profile between its record, its XML, an archive and a simulated mouse. The
 * record tests need no device. The fixture tests connect a MouseEntry to a newer mouse, with two
 * button surfaces and macros, or to an older one that refuses macro commands. takeProfile()
 * gathers the record, Write() and Read() take it through an archive, and Apply() turns it into
 * frames, which are compared in order. takeProfile() itself talks to the mouse, so the frame log
 * is cleared between it and an Apply() whose frames are checked.
 */
#include <gtest/gtest.h>

#include "CommonSource/XML/ProfileTestSupport.h"
#include "devsim/MouseModel.h"
#include "platform/core/TempFolder.h"
#include "q2app/Device/MouseEntry.h"
#include "q2app/Device/Q2Rig.h"
#include "q2app/XML/RecordingController.h"
#include "q2app/XML/UserMProfile.h"
#include "q2app/XML/UserMProfileXML.h"
#include "q2app/XML/UserProfileArchive.h"

namespace kalvero::q2 {
namespace {

using test::kNewerMouseLocation;
using test::kOlderMouseLocation;

UserMProfileFile readBack(const UserMProfileFile& profile) {
    return kalvero::test::parsed<UserMProfileXML>(*UserMProfileXML::construct(profile)).userProfile;
}

// Consecutive numbers make a lost or moved word visible among the 48.
UserMProfileFile::MacroParam macro(const std::string& name, std::uint16_t first) {
    UserMProfileFile::MacroParam m;
    m.name = name;
    for (std::uint16_t k = 0; k < 48; ++k) {
        m.macroArray.push_back(static_cast<std::uint16_t>(first + k));
    }
    return m;
}

// A profile of the newer kind with every field away from its start value.
UserMProfileFile fullProfile() {
    UserMProfileFile p;
    p.type = "User Profile(Mouse)";
    p.name = "desk";
    p.comment = "fast & <light>";
    p.buttonList = {{"Button1", ButtonNo::Button1, ButtonAssignCode::Func_LClick},
                    {"Button5", ButtonNo::Button5, ButtonAssignCode::Macro_MacroEditer2}};
    p.buttonListB = {{"Button1", ButtonNo::Button1, ButtonAssignCode::Func_RClick},
                     {"Button6", ButtonNo::Button6, ButtonAssignCode::Macro_CustomKey}};
    p.indicatorEnable = 1;
    // A negative value checks that the sign survives the text form.
    p.logoEnable = -1;
    p.color = LedColor::Water;
    p.luminance = eLuminance::Level3;
    for (int i = 0; i < 4; ++i) {
        // The second value alternates 0, 1, 0, 1 and the last runs 119, 129, 139, 149, so stages
        // in the wrong order do not compare equal.
        p.dpiSettings.push_back(
            {static_cast<DpiSettingNo>(i), static_cast<std::uint8_t>(i % 2), 10 * i + 119});
    }
    p.dpiSelected = DpiSettingNo::Setting3;
    p.liftOffDistance = LoD::LoD_3mm;
    p.customKeyList = {{ButtonNo::Button3, 0x05, 0x06}};
    // This list has another length than the first one, and its blank entry must still be counted
    // when it is read back.
    p.customKeyListB = {{ButtonNo::Button4, 0x80, 0x1E}, {ButtonNo::None, 0, 0}};
    p.support_NewFunction = true;
    p.mapSurface = MouseMapSurface::B_Surface;
    p.macroEnable = true;
    // Includes a macro without a name and words beyond the signed 16-bit range: Run starts at
    // 64952 and ends at 64999.
    p.macroParam = {macro("Copy", 1), macro("", 100), macro("Run", 65000 - 48), macro("Last", 7)};
    p.colorIndicatorA = LedColor::Red;
    p.colorIndicatorB = LedColor::Off;
    p.ledIdleShiftTimeSec = 300;
    p.colorIdle = LedColor::Purple;
    return p;
}

// Compares through the written text, so a field added to the record has to be added to construct()
// too, or a difference in it would go unseen here.
void expectEqual(const UserMProfileFile& a, const UserMProfileFile& b) {
    // The writer covers every field, so equal documents mean equal records.
    EXPECT_EQ(*UserMProfileXML::construct(a), *UserMProfileXML::construct(b));
}

TEST(Q2MouseProfileXML, WritesAndReadsBackEveryField) {
    const UserMProfileFile p = fullProfile();
    const UserMProfileFile q = readBack(p);
    expectEqual(q, p);
    EXPECT_EQ(q.comment, "fast & <light>");
    EXPECT_EQ(q.buttonListB, p.buttonListB);
    ASSERT_EQ(q.macroParam.size(), 4u);
    EXPECT_EQ(q.macroParam[2].macroArray, p.macroParam[2].macroArray);
    EXPECT_EQ(q.customKeyListB.size(), 2u);

    // Empty lists stay empty, as their list elements without children.
    const UserMProfileFile empty = readBack(UserMProfileFile{});
    expectEqual(empty, UserMProfileFile{});
    EXPECT_TRUE(empty.macroParam.empty());
    EXPECT_TRUE(empty.buttonListB.empty());
}

TEST(Q2MouseProfileXML, FallbacksOfTheReader) {
    // Wraps a fragment in the root element, so a case sets just the elements it is about.
    const auto read = [](const std::string& body) {
        return kalvero::test::parsed<UserMProfileXML>("<UserMProfileFile>" + body +
                                                      "</UserMProfileFile>")
            .userProfile;
    };
    // The same unknown stage falls back differently by place: to Setting4 inside the stage list,
    // but to Setting1 as the selected stage.
    EXPECT_EQ(read("<dpiSettings><DpiSetting><Setting>Setting9</Setting></DpiSetting>"
                   "</dpiSettings>")
                  .dpiSettings.at(0)
                  .setting,
              DpiSettingNo::Setting4);
    EXPECT_EQ(read("<DpiSelected>Setting9</DpiSelected>").dpiSelected, DpiSettingNo::Setting1);
    EXPECT_EQ(read("<DpiSelected>Setting4</DpiSelected>").dpiSelected, DpiSettingNo::Setting4);
    // An unrecognised word turns these two flags on, FALSE in capitals included, whereas a missing
    // element leaves them off, as the older profile below shows.
    EXPECT_TRUE(read("<MacroEnable>no</MacroEnable>").macroEnable);
    EXPECT_TRUE(read("<Support_NewFunction>FALSE</Support_NewFunction>").support_NewFunction);
    // Case matters for names: b_surface and white end at the fallbacks A_Surface and Off.
    EXPECT_EQ(read("<MapSurface>b_surface</MapSurface>").mapSurface, MouseMapSurface::A_Surface);
    EXPECT_EQ(read("<Color>white</Color>").color, LedColor::Off);
    EXPECT_EQ(read("<Color>Off</Color><ColorIdle>Blue</ColorIdle>").colorIdle, LedColor::Blue);
    EXPECT_EQ(read("<LiftOffDistance>LoD_4mm</LiftOffDistance>").liftOffDistance, LoD::LoD_2mm);
    // Numbers that do not fit keep the start value; a bad word drops only itself.
    EXPECT_EQ(read("<IndicatorEnable>200</IndicatorEnable>").indicatorEnable, 0);
    EXPECT_EQ(read("<LedIdleShiftTimeSec>12x</LedIdleShiftTimeSec>").ledIdleShiftTimeSec, 0);
    // The outer MacroParam is the list and the inner one an item. 70000 exceeds 65535 and -2 is
    // below zero, so both are dropped and 3 moves up to second place.
    const UserMProfileFile words = read(
        "<MacroParam><MacroParam><MacroArray><unsignedShort>1</unsignedShort>"
        "<unsignedShort>70000</unsignedShort><unsignedShort>-2</unsignedShort>"
        "<unsignedShort>3</unsignedShort></MacroArray></MacroParam></MacroParam>");
    ASSERT_EQ(words.macroParam.size(), 1u);
    EXPECT_EQ(words.macroParam[0].macroArray, (std::vector<std::uint16_t>{1, 3}));
    // A profile of the older kind: only the first elements.
    const UserMProfileFile older = read(
        "<Type>User Profile(Mouse)</Type><buttonList><ButtonSetting><Code>Button2</Code>"
        "<Data>Func_Back</Data></ButtonSetting></buttonList><Color>Green</Color>");
    EXPECT_FALSE(older.support_NewFunction);
    EXPECT_FALSE(older.macroEnable);
    // Reading does not spread the Green of the profile to the newer colour fields; they stay White
    // until Apply() completes the record.
    EXPECT_EQ(older.colorIndicatorA, LedColor::White);
    EXPECT_EQ(older.colorIdle, LedColor::White);
    EXPECT_EQ(older.buttonList.at(0).data, ButtonAssignCode::Func_Back);
    // Items outside a list element: a button is dropped, a DPI stage still counts.
    const UserMProfileFile loose = read(
        "<ButtonSetting><Code>Button1</Code></ButtonSetting><DpiSetting><Value>5</Value>"
        "</DpiSetting>");
    EXPECT_TRUE(loose.buttonList.empty());
    ASSERT_EQ(loose.dpiSettings.size(), 1u);
    EXPECT_EQ(loose.dpiSettings[0].value, 5);
}

// Reaches both ends of the link: the MouseEntry under test and the simulated mouse, whose settings
// can be planted beforehand and whose received frames can be inspected afterwards.
class Q2MouseProfile : public ::testing::Test {
  protected:
    std::shared_ptr<devsim::SimulatedDevice> device(std::uint32_t location) {
        return rig.sim.server->device(location);
    }
    // The result refers to the model's own settings, so a write changes what the mouse holds and a
    // read sees what Apply() stored. A device of another kind at the location makes the
    // dynamic_cast throw.
    devsim::MouseModel::Settings& settings(std::uint32_t location) {
        devsim::MouseModel::Settings* result = nullptr;
        device(location)->withModel([&](devsim::DeviceModel& model) {
            result = &dynamic_cast<devsim::MouseModel&>(model).settings();
        });
        return *result;
    }
    // The parameters are loaded over the opened connection, hence the order. The return type has
    // to be void, because a failing ASSERT_ macro returns without a value.
    void connect(MouseEntry& mouse, std::uint32_t location) {
        ASSERT_EQ(mouse.open(location), kalvero::AppError::NoError);
        ASSERT_EQ(mouse.loadDeviceParam(), kalvero::AppError::NoError);
    }
    std::string path(const std::string& name) { return folder.path() + "/" + name; }
    // The frames the mouse received: command byte, then the data bytes.
    std::vector<std::vector<std::uint8_t>> frames(std::uint32_t location) {
        std::vector<std::vector<std::uint8_t>> list;
        for (const auto& record : device(location)->frameLog().records()) {
            // The log holds the mouse's replies as well; they are left out.
            if (record.fromHost) {
                std::vector<std::uint8_t> frame{record.bytes[3]};
                // 0x31 carries eight bytes after a length byte of 4.
                const int length = record.bytes[3] == 0x31 ? 8 : record.bytes[5];
                // The data starts at byte 6, behind the command in byte 3 and the length in byte
                // 5.
                frame.insert(frame.end(), record.bytes.begin() + 6,
                             record.bytes.begin() + 6 + length);
                list.push_back(std::move(frame));
            }
        }
        return list;
    }
    std::vector<std::uint8_t> commands(std::uint32_t location) {
        std::vector<std::uint8_t> list;
        for (const auto& frame : frames(location)) {
            list.push_back(frame[0]);
        }
        return list;
    }
    // Connects with the six buttons the definitions name and clears the frame log.
    void connectWithButtons(MouseEntry& mouse, std::uint32_t location) {
        connect(mouse, location);
        for (int i = 0; i < 6; ++i) {
            // The codes count from 0, so i = 5 is Button6; the button frames carry the same index.
            const auto code = static_cast<ButtonNo>(i);
            mouse.buttonList.push_back({std::string(toName(code)), code, {}, 0});
        }
        // Connecting exchanges frames of its own, which must not mix with those of the test.
        device(location)->frameLog().clear();
    }

    test::Q2Rig rig;
    platform::TempFolder folder;
};

TEST_F(Q2MouseProfile, TwoModelsShareOneArchive) {
    for (std::size_t i = 0; i < 4; ++i) {
        // Slot i holds i + 1 in all its words, so its content tells which slot it was: slot 3
        // comes back as 48 fours.
        settings(kNewerMouseLocation).macros[i].words.fill(static_cast<std::uint16_t>(i + 1));
    }
    MouseEntry mouse;
    connect(mouse, kNewerMouseLocation);
    mouse.color = LedColor::Blue;
    const std::string file = path("mine.mprf");
    ASSERT_EQ(UserMProfile::Write(file, "MODEL-A", mouse, "a%20b"), AppError::NoError);
    mouse.color = LedColor::Red;
    ASSERT_EQ(UserMProfile::Write(file, "MODEL-B", mouse, "bad%2"), AppError::NoError);
    // A second write for MODEL-B replaces its member, so the read below finds this comment and not
    // bad%2, while MODEL-A stays blue.
    ASSERT_EQ(UserMProfile::Write(file, "MODEL-B", mouse, "bad%zz"), AppError::NoError);

    EXPECT_TRUE(UserMProfile::contains(file, "MODEL-A"));
    EXPECT_TRUE(UserMProfile::contains(file, "MODEL-B"));
    EXPECT_FALSE(UserMProfile::contains(file, "MODEL-C"));
    EXPECT_FALSE(UserMProfile::contains(path("none.mprf"), "MODEL-A"));

    UserMProfileFile a;
    ASSERT_EQ(UserMProfile::Read(file, "MODEL-A", a), AppError::NoError);
    EXPECT_EQ(a.type, "User Profile(Mouse)");
    EXPECT_EQ(a.name, "mine");
    EXPECT_EQ(a.comment, "a b");
    EXPECT_EQ(a.color, LedColor::Blue);
    EXPECT_TRUE(a.support_NewFunction);
    EXPECT_EQ(a.buttonList.size(), 6u);
    EXPECT_EQ(a.buttonListB.size(), 6u);
    EXPECT_EQ(a.dpiSettings.size(), 4u);
    EXPECT_EQ(a.customKeyListB.size(), 4u);
    ASSERT_EQ(a.macroParam.size(), 4u);
    EXPECT_EQ(a.macroParam[3].macroArray, std::vector<std::uint16_t>(48, 4));

    UserMProfileFile b;
    ASSERT_EQ(UserMProfile::Read(file, "MODEL-B", b), AppError::NoError);
    EXPECT_EQ(b.color, LedColor::Red);
    EXPECT_EQ(b.comment, "bad%zz");  // a malformed escape stays as stored

    // No member for the model, or no archive: nothing to apply.
    UserMProfileFile c;
    EXPECT_EQ(UserMProfile::Read(file, "MODEL-C", c), AppError::FileRead);
    EXPECT_EQ(UserMProfile::Read(path("none.mprf"), "MODEL-A", c), AppError::FileRead);
}

TEST_F(Q2MouseProfile, UnreadMacroSlotsKeepTheirPlaces) {
    MouseEntry mouse;
    connect(mouse, kNewerMouseLocation);
    for (std::size_t i = 0; i < 4; ++i) {
        settings(kNewerMouseLocation).macros[i].words.fill(static_cast<std::uint16_t>(i + 1));
    }
    // Slot 0 reads (a name frame and two event frames), slot 1's name does not.
    device(kNewerMouseLocation)->addFault(devsim::Fault{devsim::FaultKind::LateReply, 3, 0, 0});
    // Faults are used up in order. The one above spans the three frames of slot 0 without spoiling
    // them, which puts this one on the fourth frame.
    device(kNewerMouseLocation)->addFault(devsim::Fault{devsim::FaultKind::WrongStatus, 1, 0, 1});
    const UserMProfileFile profile = UserMProfile::takeProfile(mouse);
    // A failed slot leaves an empty entry and the reading goes on. If the entry were dropped, the
    // macro of slot 2 would be taken for that of slot 1.
    ASSERT_EQ(profile.macroParam.size(), 4u);
    EXPECT_EQ(profile.macroParam[0].macroArray.front(), 1);
    EXPECT_TRUE(profile.macroParam[1].macroArray.empty());
    EXPECT_EQ(profile.macroParam[2].macroArray.front(), 3);
    // The placeholder keeps its place through the file.
    const UserMProfileFile back = readBack(profile);
    ASSERT_EQ(back.macroParam.size(), 4u);
    EXPECT_TRUE(back.macroParam[1].macroArray.empty());
    EXPECT_EQ(back.macroParam[3].macroArray.front(), 4);
}

TEST_F(Q2MouseProfile, AMouseWithoutMacrosGivesAnEmptyList) {
    MouseEntry mouse;
    connect(mouse, kOlderMouseLocation);  // refuses the macro commands
    const UserMProfileFile profile = UserMProfile::takeProfile(mouse);
    // When the mouse has no macros at all the list is empty, not filled with four placeholders.
    EXPECT_TRUE(profile.macroParam.empty());
    EXPECT_FALSE(profile.support_NewFunction);
}

TEST_F(Q2MouseProfile, DamagedArchivesAreRefused) {
    const std::string file = path("bad.mprf");
    // For a file that is no archive Read() returns an error, while contains() just answers false.
    kalvero::test::writeBytes(file, "not a zip");
    UserMProfileFile p;
    EXPECT_NE(UserMProfile::Read(file, "M", p), AppError::NoError);
    EXPECT_FALSE(UserMProfile::contains(file, "M"));
    // A member that does not parse is not half applied.
    kalvero::test::writeArchive(file,
                                {{"index.xml", kalvero::test::indexOf({{"profile.M.xml", "0000"}})},
                                 {"profile.M.xml", "<UserMProfileFile><Color>Red"}});
    // The text ends inside the Color element, so the read must fail although the word Red is
    // already there.
    EXPECT_NE(UserMProfile::Read(file, "M", p), AppError::NoError);
}

// The full choice for Apply(); tests that want fewer frames list just the parts they need.
const std::map<MProfileEntry, bool> kAllParts{{MProfileEntry::Button, true},
                                              {MProfileEntry::LED, true},
                                              {MProfileEntry::SensorDPI, true},
                                              {MProfileEntry::SensorLoD, true}};

TEST_F(Q2MouseProfile, ApplySendsEveryPartInOrder) {
    MouseEntry mouse;
    connectWithButtons(mouse, kNewerMouseLocation);
    UserMProfileFile p = UserMProfile::takeProfile(mouse);
    ASSERT_EQ(p.macroParam.size(), 4u);
    // A custom key needs two entries: the button is assigned Macro_CustomKey, and the key values
    // stand in customKeyList beside the button they belong to.
    p.buttonList[5].data = ButtonAssignCode::Macro_CustomKey;
    p.customKeyList[3] = {ButtonNo::Button6, 0x02, 0x1E};
    p.dpiSelected = DpiSettingNo::Setting2;
    // Drops the frames with which takeProfile() read the macros.
    device(kNewerMouseLocation)->frameLog().clear();
    ASSERT_EQ(UserMProfile::Apply(mouse, p, kAllParts), AppError::NoError);
    // These six commands go out for each surface. Surface A gets one more, 0x12, because its
    // Button6 was given the custom key; surface B keeps its own assignment and has none.
    const std::vector<std::uint8_t> surface = {0x13, 0x10, 0x11, 0x11, 0x11, 0x11};
    std::vector<std::uint8_t> expected = surface;
    expected.push_back(0x12);
    expected.insert(expected.end(), surface.begin(), surface.end());
    // The macros follow the surfaces, with three frames for each of the four slots. Then come the
    // LED frame 0x31, the DPI stages as 0x50 and the lift-off distance as 0x51.
    expected.insert(expected.end(), {0x13, 0x20});
    for (int slot = 0; slot < 4; ++slot) {
        expected.insert(expected.end(), {0x21, 0x22, 0x22});
    }
    expected.insert(expected.end(), {0x31, 0x50, 0x50, 0x50, 0x50, 0x50, 0x51});
    EXPECT_EQ(commands(kNewerMouseLocation), expected);
    const auto sent = frames(kNewerMouseLocation);
    // Position 6 comes right after the six surface commands: button index 5, then 0x02 and 0x1E
    // from customKeyList.
    EXPECT_EQ(sent[6], (std::vector<std::uint8_t>{0x12, 5, 0x02, 0x1E}));
    // Four stages make five 0x50 frames, as the selected one, Setting2 with index 1, is repeated.
    // It is second to last because 0x51 follows.
    EXPECT_EQ(sent[sent.size() - 2][1], 1);  // the active stage again, last
    EXPECT_EQ(mouse.buttonSettingList[0][5], 0x2C);
}

// An empty macroArray means that the content is unknown, not that the macro is blank. Apply()
// therefore skips the slot, and the 0x5555 already on the mouse survives.
TEST_F(Q2MouseProfile, AnUnreadMacroSlotIsLeftAlone) {
    MouseEntry mouse;
    connectWithButtons(mouse, kNewerMouseLocation);
    settings(kNewerMouseLocation).macros[1].words.fill(0x5555);
    UserMProfileFile p = UserMProfile::takeProfile(mouse);
    p.macroParam[1] = {};  // the placeholder of a slot that did not read when saved
    p.macroParam[2].macroArray.assign(48, 0x0202);
    device(kNewerMouseLocation)->frameLog().clear();
    ASSERT_EQ(UserMProfile::Apply(mouse, p, {{MProfileEntry::Button, true}}), AppError::NoError);
    std::vector<std::uint8_t> macroFrames;
    for (const auto& frame : frames(kNewerMouseLocation)) {
        if (frame[0] == 0x21) {
            macroFrames.push_back(frame[1]);  // the slot
        }
    }
    EXPECT_EQ(macroFrames, (std::vector<std::uint8_t>{0, 2, 3}));
    EXPECT_EQ(settings(kNewerMouseLocation).macros[1].words.front(), 0x5555);
    // The last of the 48 words shows that the macro arrived to its end.
    EXPECT_EQ(settings(kNewerMouseLocation).macros[2].words.back(), 0x0202);
}

TEST_F(Q2MouseProfile, AnOlderProfileIsCompletedBeforeItIsSent) {
    MouseEntry mouse;
    connectWithButtons(mouse, kNewerMouseLocation);
    // support_NewFunction stays false here, which marks the record as an older profile.
    UserMProfileFile p;
    p.color = LedColor::Green;
    p.buttonList = {{"Button3", ButtonNo::Button3, ButtonAssignCode::Func_Back}};
    ASSERT_EQ(UserMProfile::Apply(mouse, p, {{MProfileEntry::Button, true}}), AppError::NoError);
    // Surface A only: no surface B, no macros.
    EXPECT_EQ(commands(kNewerMouseLocation), (std::vector<std::uint8_t>{0x13, 0x11}));
    // Apply() completes the caller's record in place: the list of surface B now has one button
    // like that of surface A, although nothing was sent for B.
    EXPECT_EQ(p.buttonListB.size(), 1u);
    device(kNewerMouseLocation)->frameLog().clear();
    ASSERT_EQ(UserMProfile::Apply(mouse, p, {{MProfileEntry::LED, true}}), AppError::NoError);
    // The profile gave neither value: the idle colour is taken from its Green, and the idle time
    // becomes 30.
    EXPECT_EQ(mouse.colorIdle, LedColor::Green);
    EXPECT_EQ(mouse.ledIdleShiftTimeSec, 30);
    const auto sent = frames(kNewerMouseLocation);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][0], 0x31);
    // Green is 2 in the frame. The command byte 0x31 equals neither number searched for, so both
    // counts concern the data alone.
    EXPECT_EQ(std::count(sent[0].begin(), sent[0].end(), 2), 4);  // colour, A, B and idle
    EXPECT_EQ(std::count(sent[0].begin(), sent[0].end(), 30), 1);
}

TEST_F(Q2MouseProfile, WhatTheMouseCannotDoFallsBackToTheDefault) {
    MouseEntry mouse;
    connectWithButtons(mouse, kOlderMouseLocation);
    UserMProfileFile p;
    // The profile claims the newer functions, so what the mouse can do decides here.
    p.support_NewFunction = true;
    p.buttonList = {{"Button3", ButtonNo::Button3, ButtonAssignCode::Macro_MacroEditer2},
                    {"Button6", ButtonNo::Button6, ButtonAssignCode::Macro_CustomKey}};
    p.customKeyList = {{}, {}, {}, {ButtonNo::Button6, 1, 2}};
    ASSERT_EQ(UserMProfile::Apply(mouse, p, {{MProfileEntry::Button, true}}), AppError::NoError);
    // Both assignments go out as plain 0x11 frames with a default function: index 2 gets 0x03 and
    // index 5 gets 0x06. No 0x13 or 0x12 is sent to this mouse.
    EXPECT_EQ(frames(kOlderMouseLocation),
              (std::vector<std::vector<std::uint8_t>>{{0x11, 2, 0x03}, {0x11, 5, 0x06}}));
    // Position 1 is the second entry of the profile's list, Button6, and not Button2.
    EXPECT_EQ(mouse.buttonSettingList[0][1], 0x2C);  // the model keeps the profile's function
}

TEST_F(Q2MouseProfile, ApplyStopsAtAFailureOrBeforeTheFirstFrame) {
    test::RecordingController controller;
    // Set back to null at the end, because the shared pointer would outlive this local object.
    AppParam::mainController = &controller;
    AppParam::selectDeviceLocation = 0x77;
    MouseEntry mouse;
    connectWithButtons(mouse, kNewerMouseLocation);
    UserMProfileFile p = UserMProfile::takeProfile(mouse);
    device(kNewerMouseLocation)->frameLog().clear();

    // An empty choice succeeds without sending anything.
    EXPECT_EQ(UserMProfile::Apply(mouse, p, {}), AppError::NoError);
    p.dpiSettings[1].value = 300;
    // The stages go out near the end, yet a bad stage value stops Apply() before the first button
    // frame, so it is checked before sending starts. The caller gets BadParam, but the controller
    // hears nothing.
    EXPECT_EQ(UserMProfile::Apply(mouse, p, kAllParts), AppError::BadParam);
    EXPECT_TRUE(commands(kNewerMouseLocation).empty());
    EXPECT_TRUE(controller.errors.empty());

    p.dpiSettings[1].value = 30;
    // Without the button part the LED frame comes first and takes the fault; the sensor frames
    // must then not follow.
    device(kNewerMouseLocation)->addFault(devsim::Fault{devsim::FaultKind::WrongStatus, 1, 0, 1});
    EXPECT_NE(UserMProfile::Apply(mouse, p,
                                  {{MProfileEntry::LED, true},
                                   {MProfileEntry::SensorDPI, true},
                                   {MProfileEntry::SensorLoD, true}}),
              AppError::NoError);
    EXPECT_EQ(commands(kNewerMouseLocation), std::vector<std::uint8_t>{0x31});
    EXPECT_EQ(controller.errors, std::vector<std::int32_t>{0x77});
    AppParam::mainController = nullptr;
}

}  // namespace
}  // namespace kalvero::q2
