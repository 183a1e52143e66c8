/*
 * Checks MouseEntry, which keeps a mouse's settings as typed values and a snapshot of them to put
 * back later. Firmware checks and definition files are tested without a device. The other tests
 * mostly prepare the simulated model, open and load an entry, and then compare the command bytes
 * it sent or the settings left in the model. Loading takes the snapshot that restoring and
 * close(true) send back, so the model must hold its values before the load.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "devsim/MouseModel.h"
#include "platform/core/TempFolder.h"
#include "q2app/Device/MouseEntry.h"
#include "q2app/Device/Q2Rig.h"
#include "resources/definitions/ResourcePacker.h"

namespace kalvero::q2 {
namespace {

using devsim::FaultKind;
using devsim::MouseModel;
using test::kNewerMouseLocation;
using test::kOlderMouseLocation;
using Bytes = std::vector<std::uint8_t>;

// Entries are locals of each test, so they are destroyed before the rig and its simulated devices.
class Q2MouseEntry : public ::testing::Test {
  protected:
    std::shared_ptr<devsim::SimulatedDevice> device(std::uint32_t location) {
        return rig.sim.server->device(location);
    }
    Bytes commands(std::uint32_t location) {
        Bytes list;
        for (const auto& record : device(location)->frameLog().records()) {
            if (record.fromHost) {
                // Byte 3 of a frame is the command, which is enough to check the order of a long
                // sequence.
                list.push_back(record.bytes[3]);
            }
        }
        return list;
    }
    std::vector<Bytes> frames(std::uint32_t location) {
        std::vector<Bytes> list;
        for (const auto& record : device(location)->frameLog().records()) {
            if (record.fromHost) {
                // Data only: byte 5 holds the length and the data starts at byte 6. A length of 3
                // gives bytes 6 to 8, so index 0 here is the first data byte, not the command.
                list.push_back(
                    Bytes(record.bytes.begin() + 6, record.bytes.begin() + 6 + record.bytes[5]));
            }
        }
        return list;
    }
    MouseModel::Settings& settings(std::uint32_t location) {
        MouseModel::Settings* result = nullptr;
        device(location)->withModel([&](devsim::DeviceModel& model) {
            // Writes through the returned reference change the simulated mouse directly and leave
            // no trace in the frame log.
            result = &dynamic_cast<MouseModel&>(model).settings();
        });
        return *result;
    }
    // Opens and loads the mouse at `location`; the frame log starts empty afterwards.
    void connect(MouseEntry& mouse, std::uint32_t location) {
        ASSERT_EQ(mouse.open(location), kalvero::AppError::NoError);
        // The load also takes the snapshot, which a later restore needs. Its own frames are
        // cleared below so that a test sees only what it causes itself.
        ASSERT_EQ(mouse.loadDeviceParam(), kalvero::AppError::NoError);
        device(location)->frameLog().clear();
    }

    test::Q2Rig rig;
};

TEST(Q2MouseFirmware, ChecksReadTheMinorPart) {
    const struct {
        std::optional<std::string> version;
        bool customKeys;
        bool newFunctions;
        bool needsUpdate;
    } cases[] = {
        {"10.09", false, false, true}, {"10.12", true, false, true},
        {"10.13", true, true, true},   {"10.14", true, true, false},
        {"", true, false, false},      {std::nullopt, true, false, false},
        {"10", true, false, false},    {"10.1A", true, false, false},
    };
    // The limits are minor 10 for custom keys, 13 for the new functions and 14 for no update
    // needed: 10.12 passes only the first. A minor part that is absent or not a number gives
    // custom keys but neither of the others. "10.1A" is therefore not read as 1, which would lack
    // custom keys and need an update.
    for (const auto& c : cases) {
        MouseEntry mouse;
        mouse.setFirmwareVersion(c.version);
        const std::string name = c.version.value_or("(absent)");
        EXPECT_EQ(mouse.isSupportedCustomKeySetting(), c.customKeys) << name;
        EXPECT_EQ(mouse.isSupportNewFunction(), c.newFunctions) << name;
        EXPECT_EQ(mouse.isOldFirmwareNeedUpdate(), c.needsUpdate) << name;
    }
}

TEST(Q2MouseDefinition, ButtonsAndIdsComeFromTheDefinition) {
    platform::TempFolder folder;
    const auto write = [&](const std::string& name, const std::string& vendor,
                           const std::string& buttons) {
        const std::string path = folder.path() + "/" + name;
        const std::string xml =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<MouseProfile><Type>Mouse</Type>"
            "<Name>KM fixture</Name><ProfileExt>KM10A14B</ProfileExt><ProfileVersion>Def_1_2_0"
            "</ProfileVersion><VendorID>" +
            vendor + "</VendorID><ProductID>0201</ProductID><ModelNumber>KM10A14B</ModelNumber>" +
            buttons + "</MouseProfile>\n";
        // The definition is packed as Profile.xml in an archive, the form loadProfile reads; an
        // empty result means packing worked.
        EXPECT_EQ(resgen::ResourcePacker::pack(path, {{"Profile.xml", xml}}, {}), "");
        return path;
    };
    const std::string good =
        write("good.mou", "4B56",
              "<ButtonEntry><Name>Button6</Name><Code>5</Code><Margin>10,20,30,15</Margin>"
              "<Align>left</Align></ButtonEntry><ButtonEntry><Name>Logo</Name><Code>7</Code>"
              "<Margin>1,,2,3,4</Margin><Align>2</Align></ButtonEntry>");
    MouseEntry mouse;
    ASSERT_EQ(mouse.loadProfile(good), kalvero::AppError::NoError);
    EXPECT_TRUE(mouse.isEnable());
    // The IDs are hexadecimal text in the definition, without a prefix.
    EXPECT_EQ(mouse.vendorID(), 0x4B56u);
    EXPECT_EQ(mouse.productID(), 0x0201u);
    EXPECT_EQ(mouse.profileExt(), "KM10A14B");
    EXPECT_EQ(mouse.modelName(), "KM fixture");
    ASSERT_EQ(mouse.buttonList.size(), 2u);
    // Codes count from zero, so 5 is Button6; 7 names no button and becomes None without failing
    // the load.
    EXPECT_EQ(mouse.buttonList[0].code, ButtonNo::Button6);
    EXPECT_EQ(mouse.buttonList[0].margin, (platform::Rect{{10, 20}, {30, 15}}));
    // An align that is not a number, here "left", becomes 0.
    EXPECT_EQ(mouse.buttonList[0].align, 0);
    EXPECT_EQ(mouse.buttonList[1].code, ButtonNo::None);
    // Empty parts of a margin are skipped: "1,,2,3,4" still gives the four numbers 1, 2, 3, 4.
    EXPECT_EQ(mouse.buttonList[1].margin, (platform::Rect{{1, 2}, {3, 4}}));
    EXPECT_EQ(mouse.buttonList[1].align, 2);

    // Unusable IDs or margins leave the entry as it was.
    for (const std::string& bad :
         {write("vendor.mou", "4BZ6", ""),
          write("margin.mou", "4B56",
                "<ButtonEntry><Code>1</Code><Margin>1,2</Margin></ButtonEntry>")}) {
        // "4BZ6" is not hexadecimal and "1,2" has two of the four margin numbers. The old path and
        // both buttons survive, so a definition must be checked in full before any of it replaces
        // the entry's state.
        EXPECT_EQ(mouse.loadProfile(bad), kalvero::AppError::BadParam) << bad;
        EXPECT_EQ(mouse.profilePath, good);
        EXPECT_EQ(mouse.buttonList.size(), 2u);
    }
    // An archive that does not read empties the path: the entry is bound to nothing.
    EXPECT_NE(mouse.loadProfile(folder.path() + "/missing.mou"), kalvero::AppError::NoError);
    EXPECT_FALSE(mouse.isEnable());
}

TEST_F(Q2MouseEntry, LoadMirrorsTheBlockAndSendsTheLedOnce) {
    MouseModel::Settings& s = settings(kNewerMouseLocation);
    // Several values here have no direct counterpart in the entry. The load still succeeds and
    // takes a fallback for them: colour 9 becomes Off, and DPI stage 4, one past the last stage 3,
    // becomes Setting1.
    s.led = {9, 5, 1, 0};
    s.indicatorA = 9;
    s.idleColor = 3;
    s.idleSeconds = 60;
    s.reportInterval = 4;
    s.liftOff = 7;
    s.lastDpiStage = 4;
    s.buttonFunctionB[1] = 0x41;
    s.customKeys[3] = {0x02, 0x04};
    s.surface = 1;
    s.macroEnable = 1;
    MouseEntry mouse;
    ASSERT_EQ(mouse.open(kNewerMouseLocation), kalvero::AppError::NoError);
    EXPECT_EQ(mouse.modelNumber(), "KM10A14B");
    EXPECT_EQ(mouse.firmwareVersion(), "10.14");
    // Cleared after opening, so that sent.front() below is the first command of the load itself.
    device(kNewerMouseLocation)->frameLog().clear();
    ASSERT_EQ(mouse.loadDeviceParam(), kalvero::AppError::NoError);
    EXPECT_EQ(mouse.color, LedColor::Off);
    EXPECT_EQ(mouse.luminace, eLuminance::Level1);
    EXPECT_EQ(mouse.indicatorEnable, Indicator::Disable);
    EXPECT_EQ(mouse.logoEnable, Logo::Enable);
    EXPECT_EQ(mouse.colorIdle, LedColor::Blue);
    EXPECT_EQ(mouse.ledIdleShiftTimeSec, 60);
    EXPECT_EQ(mouse.reportDiscriptor, ReportDiscriptor::Fps_1kHz);
    EXPECT_EQ(mouse.liftOffDistance, LoD::LoD_2mm);
    EXPECT_EQ(mouse.dpiSelected, DpiSettingNo::Setting1);
    EXPECT_EQ(mouse.buttonSettingList[1][1], 0x41);
    // The first index is the surface, 0 for A and 1 for B. Custom keys start at button 3, so the
    // model's customKeys[3], which belongs to Button4, is found at position 1.
    EXPECT_EQ(mouse.customKeyList[0][1].code, ButtonNo::Button4);
    EXPECT_EQ(mouse.customKeyList[0][1].keyCode, 0x04);
    EXPECT_EQ(mouse.mapSurface, MouseMapSurface::B_Surface);
    EXPECT_TRUE(mouse.macroEnable);
    // Both indicator colours follow the main colour, sent once with 0x31.
    EXPECT_EQ(mouse.colorIndicatorA, LedColor::Off);
    EXPECT_EQ(mouse.colorIndicatorB, LedColor::Off);
    const Bytes sent = commands(kNewerMouseLocation);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 0x31), 1);
    EXPECT_EQ(sent.front(), 0x06);
    ASSERT_TRUE(mouse.mouseSetting_FWBackUp);
    EXPECT_EQ(mouse.mouseSetting_FWBackUp->macroParam.size(), 4u);
    EXPECT_TRUE(mouse.mouseSetting_FWBackUp->support_PollSelector);

    // After a factory reset the snapshot taken at the connection stays.
    mouse.buttonSettingList[0][2] = 0x21;
    // The flag covers one load: loadDeviceParam clears it again and leaves the existing snapshot
    // in place.
    mouse.mouseSetting_Initialized = true;
    ASSERT_EQ(mouse.loadDeviceParam(), kalvero::AppError::NoError);
    EXPECT_FALSE(mouse.mouseSetting_Initialized);
    EXPECT_EQ(mouse.mouseSetting_FWBackUp->buttonSettingList[1][1], 0x41);
}

TEST_F(Q2MouseEntry, ReleasingPutsBackTheSnapshotInOrder) {
    // Set before connecting, so that these values are in the snapshot that close(true) sends back.
    settings(kNewerMouseLocation).buttonFunction = {1, 2, 3, 4, 5, 6};
    settings(kNewerMouseLocation).buttonFunctionB = {};
    settings(kNewerMouseLocation).lastDpiStage = 2;
    MouseEntry mouse;
    connect(mouse, kNewerMouseLocation);
    ASSERT_EQ(mouse.close(true), kalvero::AppError::NoError);
    EXPECT_FALSE(mouse.hidIsOpened());
    // Each surface is selected with 0x13 and then gets its button commands and four custom keys.
    // The third 0x13 follows both surfaces, because writing them has changed the selection. 0x20
    // then sets the macro switch.
    Bytes expected{0x13, 0x10, 0x11, 0x11, 0x11, 0x11, 0x12, 0x12, 0x12, 0x12, 0x13,
                   0x10, 0x11, 0x11, 0x11, 0x11, 0x12, 0x12, 0x12, 0x12, 0x13, 0x20};
    for (int macro = 0; macro < 4; ++macro) {
        // Each macro takes three commands: its name, then the two halves of its words.
        expected.insert(expected.end(), {0x21, 0x22, 0x22});
    }
    expected.insert(expected.end(),
                    {0x52, 0x31, 0x50, 0x50, 0x50, 0x50, 0x51, 0x04, 0x07, 0x08, 0x08,
                     0x07, 0x08, 0x08, 0x07, 0x08, 0x08, 0x07, 0x08, 0x08, 0x01});
    EXPECT_EQ(commands(kNewerMouseLocation), expected);
    const auto sent = frames(kNewerMouseLocation);
    // Surface A's button 1 holds function 1 and surface B's holds 0, which is why the same command
    // carries 0 here and 1 in sent[11].
    EXPECT_EQ(sent[1], Bytes{0});          // button 1 is the left click: not swapped
    EXPECT_EQ(sent[11], Bytes{1});         // surface B's button 1 is not: swapped
    EXPECT_EQ(sent[6], (Bytes{2, 0, 0}));  // the custom key of button 3, by its index
    // The selected stage (2) goes last.
    EXPECT_EQ(sent[36][0], 0);
    // Indexes 36 to 39 are the four 0x50 commands: 22 commands come before the macros, 12 belong
    // to them, and 0x52 and 0x31 follow.
    EXPECT_EQ(sent[37][0], 1);
    EXPECT_EQ(sent[38][0], 3);
    EXPECT_EQ(sent[39][0], 2);
}

TEST_F(Q2MouseEntry, OlderFirmwareAndTheModelWithoutReportRate) {
    MouseEntry older;
    connect(older, kOlderMouseLocation);
    EXPECT_FALSE(older.mouseSetting_FWBackUp->support_PollSelector);
    ASSERT_EQ(older.close(true), kalvero::AppError::NoError);
    // Firmware 10.09 has no custom keys either.
    EXPECT_EQ(commands(kOlderMouseLocation), (Bytes{0x10, 0x11, 0x11, 0x11, 0x11, 0x30, 0x50, 0x50,
                                                    0x50, 0x50, 0x51, 0x04, 0x01}));

    // Letting go of a mouse that is gone sends nothing.
    MouseEntry gone;
    connect(gone, kNewerMouseLocation);
    // close(false) skips the restore but still closes the connection, as the check of hidIsOpened
    // shows.
    EXPECT_EQ(gone.close(false), kalvero::AppError::NoError);
    EXPECT_TRUE(commands(kNewerMouseLocation).empty());
    EXPECT_FALSE(gone.hidIsOpened());
}

TEST_F(Q2MouseEntry, AFailingCommandStopsTheRestore) {
    MouseEntry mouse;
    connect(mouse, kNewerMouseLocation);
    // Added after connect, so the fault hits the first command of the restore and not one of the
    // load.
    device(kNewerMouseLocation)->addFault(devsim::Fault{FaultKind::WrongStatus, 1, 0, 1});
    EXPECT_EQ(mouse.mouseSetting_Restore(), AppError::RecvErrorStore);
    // Nothing after the failing surface command, and no save.
    EXPECT_EQ(commands(kNewerMouseLocation), Bytes{0x13});
}

TEST_F(Q2MouseEntry, AMacroThatFailedToReadKeepsItsSlot) {
    settings(kNewerMouseLocation).macros[2].words.fill(0x2222);
    MouseEntry mouse;
    connect(mouse, kNewerMouseLocation);
    // The snapshot as a backup leaves it when macro 1 does not read.
    mouse.mouseSetting_FWBackUp->macroParam.erase(1);
    settings(kNewerMouseLocation).macros[1].words.fill(0x9999);
    // The device's words now differ from the snapshot, so 0x2222 can only come back through the
    // restore and 0x9999 only stays if slot 1 is not written.
    settings(kNewerMouseLocation).macros[2].words.fill(0x7777);
    ASSERT_EQ(mouse.mouseSetting_Restore(), AppError::NoError);
    const auto& macros = settings(kNewerMouseLocation).macros;
    EXPECT_EQ(macros[1].words.front(), 0x9999);  // untouched
    EXPECT_EQ(macros[2].words.front(), 0x2222);  // put back in its own slot
    // The last word travels in the second half, so both halves of the macro are covered.
    EXPECT_EQ(macros[2].words.back(), 0x2222);
}

TEST_F(Q2MouseEntry, SavingTakesASnapshotEvenWithoutADevice) {
    MouseEntry mouse;
    EXPECT_FALSE(mouse.mouseSetting_FWBackUp);
    // Without a snapshot there is nothing to put back, and the restore reports Error rather than
    // NoError.
    EXPECT_EQ(mouse.mouseSetting_Restore(), AppError::Error);
    mouse.color = LedColor::Green;
    // Saving copies the entry's current values into the snapshot, here the green set just above,
    // and reports NoError although no mouse was opened.
    EXPECT_EQ(mouse.CMD_RegistSetting(), kalvero::AppError::NoError);
    ASSERT_TRUE(mouse.mouseSetting_FWBackUp);
    EXPECT_EQ(mouse.mouseSetting_FWBackUp->color, LedColor::Green);
    // Returns the result together with whether anything changed; with no device open that is
    // NoError and no change.
    const auto [result, changed] = mouse.loadDeviceStatus(DeviceParamPart::KeyLockStatus);
    EXPECT_EQ(result, AppError::NoError);
    EXPECT_FALSE(changed);
}

}  // namespace
}  // namespace kalvero::q2
