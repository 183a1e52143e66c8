/*
 * Drives MouseEntry against two simulated mice, one on USB and one on Bluetooth, and checks the
 * reports they receive and the settings they end up with. CMD_RegistSetting sends the store
 * command and copies the entry's fields into a snapshot, which mouseSetting_Restore and
 * close(true) later send back in a fixed order. Tests that talk to a mouse create a MouseRig
 * before the entry, so that the simulated backend is in place when the entry opens and outlives
 * it. The last two tests need no device.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CommonSource/Device/DeviceLockFile.h"
#include "CommonSource/Device/MouseEntry.h"
#include "devsim/MouseModel.h"
#include "devsim/SimRig.h"
#include "platform/core/Folders.h"
#include "platform/hid/HidBackend.h"

namespace kalvero {
namespace {

using Bytes = std::vector<std::uint8_t>;
// These two locations must match the ones in the rig's device lines, as they are the keys by which
// the simulated mice are opened and looked up.
constexpr std::int64_t kUsbMouse = 0x01300000;
constexpr std::int64_t kBluetoothMouse = 0x01310000;

// The backend is set for the whole process, so the destructor must take it back before the
// simulated devices go away. The lock folder is deleted at both ends to keep one test's locks from
// reaching the next.
struct MouseRig {
    devsim::test::SimRig sim{
        {"mouse KM1A 0x01300000 usb 01.10", "mouse KM1A 0x01310000 bluetooth 01.09"}};
    MouseRig() {
        platform::HidBackend::setCurrent(sim.backend);
        DeviceLockFile::deletefolder();
    }
    ~MouseRig() {
        platform::HidBackend::setCurrent(nullptr);
        DeviceLockFile::deletefolder();
    }
    // The output reports the mouse received, report ID byte first.
    std::vector<Bytes> frames(std::int64_t location) {
        std::vector<Bytes> list;
        // The log holds both directions, so the mouse's own answers are left out here.
        for (const auto& record : sim.server->device(location)->frameLog().records()) {
            if (record.fromHost) {
                list.push_back(record.bytes);
            }
        }
        return list;
    }
    void clearLog(std::int64_t location) { sim.server->device(location)->frameLog().clear(); }
    // Copies the settings out from inside the model's callback, either the current ones or those
    // the mouse has stored. The cast to a reference throws if the device at this location is not a
    // mouse.
    devsim::MouseModel::Settings settings(std::int64_t location, bool stored = false) {
        devsim::MouseModel::Settings result;
        sim.server->device(location)->withModel([&](devsim::DeviceModel& model) {
            auto& mouse = dynamic_cast<devsim::MouseModel&>(model);
            result = stored ? mouse.storedSettings() : mouse.settings();
        });
        return result;
    }
};

Bytes commands(const std::vector<Bytes>& frames) {
    Bytes list;
    for (const Bytes& f : frames) {
        // Byte 3 is the command. A frame too short to have one throws and so fails the test.
        list.push_back(f.at(3));
    }
    return list;
}

// The data bytes of a frame (after the length byte).
Bytes data(const Bytes& frame) {
    // Byte 5 is the number of data bytes and the data starts at byte 6, so a length of 3 takes
    // bytes 6 to 8. The frame must be at least as long as its length byte says.
    return Bytes(frame.begin() + 6, frame.begin() + 6 + frame.at(5));
}

// Sets only the fields of the entry and sends nothing. The selected stage, Setting3, has index 2
// and is the one that is not enabled, so its place in the order and its enable byte both show in
// the frames.
void fill(MouseEntry& mouse) {
    mouse.buttonSettingList = {1, 2, 3, 4, 5, 6};
    mouse.customKeyList[0] = {ButtonNo::Button3, 0x02, 0x04};
    mouse.customKeyList[1] = {ButtonNo::Button6, 0x01, 0x1D};
    mouse.color = LedColor::Blue;
    mouse.luminace = eLuminance::Level2;
    mouse.indicatorEnable = Indicator::Enable;
    mouse.logoEnable = Logo::Disable;
    mouse.dpiSettingEnable = {1, 1, 0, 1};
    mouse.dpiSettingValue = {10, 20, 30, 40};
    mouse.dpiSelected = DpiSettingNo::Setting3;
    mouse.liftOffDistance = LoD::LoD_3mm;
}

TEST(MouseEntry, StoringTakesASnapshotThatClosingPutsBackInOrder) {
    MouseRig rig;
    MouseEntry mouse;
    ASSERT_EQ(mouse.open(kUsbMouse), AppError::NoError);
    fill(mouse);
    ASSERT_EQ(mouse.CMD_RegistSetting(), AppError::NoError);
    // Storing sends one command and none of the fields, so the snapshot holds what the entry has,
    // whether or not the mouse was told.
    EXPECT_EQ(commands(rig.frames(kUsbMouse)), Bytes{0x04});
    ASSERT_TRUE(mouse.mouseSetting_FWBackUp);
    const MouseSetting_FwBackUp& snapshot = *mouse.mouseSetting_FWBackUp;
    EXPECT_EQ(snapshot.buttonSettingList, mouse.buttonSettingList);
    EXPECT_EQ(snapshot.customKeyList[1].code, ButtonNo::Button6);
    EXPECT_EQ(snapshot.luminance, eLuminance::Level2);
    EXPECT_EQ(snapshot.LogoEnable, Logo::Disable);
    EXPECT_EQ(snapshot.dpiSettingValue, mouse.dpiSettingValue);
    EXPECT_EQ(snapshot.dpiSelected, DpiSettingNo::Setting3);
    EXPECT_EQ(snapshot.liftOffDistance, LoD::LoD_3mm);

    // A change that is never stored: the close takes it back.
    mouse.color = LedColor::Red;
    // The changed colour goes to the mouse as well, so the close really has to send the snapshot's
    // colour and cannot rely on the mouse still having it.
    ASSERT_EQ(mouse.CMD_SetLedSetting(1, 0, 1, 1), AppError::NoError);
    rig.clearLog(kUsbMouse);
    ASSERT_EQ(mouse.close(true), AppError::NoError);
    EXPECT_FALSE(mouse.hidIsOpened());

    const std::vector<Bytes> frames = rig.frames(kUsbMouse);
    // The order is the button settings, the custom keys, the light, the four DPI stages and the
    // lift-off distance. The store command 0x04 follows them so that it covers them all, and 0x01
    // ends the communication last.
    ASSERT_EQ(commands(frames), (Bytes{0x10, 0x11, 0x11, 0x11, 0x11, 0x12, 0x12, 0x12, 0x12, 0x30,
                                       0x50, 0x50, 0x50, 0x50, 0x51, 0x04, 0x01}));
    for (const Bytes& f : frames) {
        EXPECT_EQ(f[0], 0x00);  // USB: an unnumbered report, no 0x12
    }
    EXPECT_EQ(data(frames[0]), Bytes{0});  // first button setting 1: NotChange
    // The first byte is the index into the button list and the second the entry there: index 2
    // holds 3, and index 5 holds 6.
    for (std::uint8_t i = 0; i < 4; ++i) {
        EXPECT_EQ(data(frames[1 + i]),
                  (Bytes{static_cast<std::uint8_t>(2 + i), static_cast<std::uint8_t>(3 + i)}));
    }
    EXPECT_EQ(data(frames[5]), (Bytes{3, 0x02, 0x04}));  // Button3 is the mouse's button 3
    EXPECT_EQ(data(frames[6]), (Bytes{6, 0x01, 0x1D}));
    // A custom key that was never filled in is still sent, as three zeros.
    EXPECT_EQ(data(frames[7]), (Bytes{0, 0, 0}));
    // For the indicator and the logo 0 stands for Enable and 1 for Disable, the other way round
    // from the enable byte of a DPI stage.
    EXPECT_EQ(data(frames[9]), (Bytes{3, 1, 0, 1}));  // Blue, Level2, Enable, Disable
    // The selected stage (2) is set last.
    EXPECT_EQ(data(frames[10]), (Bytes{0, 1, 10}));
    // The data is the stage, its enable byte and its value.
    EXPECT_EQ(data(frames[11]), (Bytes{1, 1, 20}));
    EXPECT_EQ(data(frames[12]), (Bytes{3, 1, 40}));
    EXPECT_EQ(data(frames[13]), (Bytes{2, 0, 30}));
    EXPECT_EQ(data(frames[14]), Bytes{3});
    EXPECT_EQ(data(frames[16]), Bytes{1});  // end of communication

    const auto device = rig.settings(kUsbMouse);
    // The current and the stored settings agree because the store command came after the last
    // setting.
    EXPECT_EQ(device, rig.settings(kUsbMouse, true));
    EXPECT_EQ(device.led, (std::array<std::uint8_t, 4>{3, 1, 0, 1}));
    // The mouse remembers the stage that was set last, which is why the selected one has to close
    // the sequence even though it is not enabled.
    EXPECT_EQ(device.lastDpiStage, 2);
    EXPECT_EQ(device.liftOff, 3);
}

TEST(MouseEntry, OverBluetoothFramesCarryTheReportIdAndOldFirmwareGetsNoCustomKeys) {
    MouseRig rig;
    MouseEntry mouse;
    ASSERT_EQ(mouse.open(kBluetoothMouse), AppError::NoError);
    ASSERT_EQ(mouse.getDeviceInfo(kBluetoothMouse), AppError::NoError);
    EXPECT_EQ(mouse.firmwareVersion(), "01.09");
    ASSERT_EQ(mouse.open(kBluetoothMouse), AppError::NoError);
    fill(mouse);
    // With 0 in the first entry the first frame carries 1, while the USB test has 1 there and gets
    // 0.
    mouse.buttonSettingList[0] = 0;
    ASSERT_EQ(mouse.CMD_RegistSetting(), AppError::NoError);
    rig.clearLog(kBluetoothMouse);
    ASSERT_EQ(mouse.mouseSetting_Restore(), AppError::NoError);
    const std::vector<Bytes> frames = rig.frames(kBluetoothMouse);
    // Version 01.09 has the minor number 9, which is not above nine, so the four custom key
    // commands are left out. A restore alone also sends no 0x01, as that belongs to closing.
    EXPECT_EQ(commands(frames),
              (Bytes{0x10, 0x11, 0x11, 0x11, 0x11, 0x30, 0x50, 0x50, 0x50, 0x50, 0x51, 0x04}));
    EXPECT_EQ(data(frames[0]), Bytes{1});  // any other first setting: Changed
    for (const Bytes& f : frames) {
        // This 0x12 is the report ID in byte 0, not the custom key command of the same value in
        // byte 3.
        EXPECT_EQ(f[0], 0x12);
    }
}

TEST(MouseEntry, WithoutADeviceNothingIsSent) {
    MouseRig rig;
    MouseEntry mouse;
    EXPECT_EQ(mouse.deviceType(), DeviceType::Mouse);
    EXPECT_FALSE(mouse.isEnable());
    EXPECT_EQ(mouse.mouseSetting_Restore(), AppError::Error);  // no snapshot yet
    // Storing on a mouse that was never opened still succeeds and takes the snapshot, so the same
    // restore that failed a line earlier now returns NoError.
    EXPECT_EQ(mouse.CMD_RegistSetting(), AppError::NoError);
    EXPECT_TRUE(mouse.mouseSetting_FWBackUp);
    EXPECT_EQ(mouse.mouseSetting_Restore(), AppError::NoError);
    EXPECT_EQ(mouse.close(true), AppError::NoError);

    // Closing a mouse that is gone sends nothing and only closes.
    ASSERT_EQ(mouse.open(kUsbMouse), AppError::NoError);
    rig.clearLog(kUsbMouse);
    // The snapshot from above still exists, so the empty log shows that it is the argument false
    // that holds back the restore and the closing command.
    EXPECT_EQ(mouse.close(false), AppError::NoError);
    EXPECT_FALSE(mouse.hidIsOpened());
    EXPECT_TRUE(rig.frames(kUsbMouse).empty());
}

TEST(MouseEntry, ValuesThatDoNotFitTheirByteAreRefused) {
    MouseRig rig;
    MouseEntry mouse;
    ASSERT_EQ(mouse.open(kUsbMouse), AppError::NoError);
    // Both values are refused before a frame is built: 256 is one more than a byte holds, and -1
    // is below its range.
    EXPECT_EQ(mouse.CMD_SetSensorDpiSetting(0, 1, 256), AppError::BadParam);
    EXPECT_EQ(mouse.CMD_SetBtnFuncSetting(-1, 0), AppError::BadParam);
    EXPECT_TRUE(rig.frames(kUsbMouse).empty());
    // A stored DPI value beyond one byte fails the restore at the selected stage.
    mouse.dpiSettingValue = {10, 20, 300, 40};
    mouse.dpiSelected = DpiSettingNo::Setting3;
    // Storing does not check the values, so the 300 gets into the snapshot and only the restore
    // refuses it.
    ASSERT_EQ(mouse.CMD_RegistSetting(), AppError::NoError);
    EXPECT_EQ(mouse.mouseSetting_Restore(), AppError::BadParam);
    // Closing with true would send the same snapshot again and meet the same bad value.
    mouse.close(false);
}

TEST(MouseEntry, CustomKeysNeedAMinorVersionAboveNine) {
    MouseEntry mouse;
    // Only a minor part that is wholly a number of nine or less is turned down, so 1.09 and 1.9
    // both fail. No version at all, an empty minor part and one with letters such as 1.9x count as
    // supported.
    const std::pair<IDeviceEntry::Text, bool> cases[] = {
        {std::nullopt, true}, {"1.10", true}, {"1.A", true},  {"1.09", false},
        {"01.10", true},      {"1.", true},   {"1.9x", true}, {"1.9", false},
    };
    for (const auto& [version, supported] : cases) {
        mouse.setFirmwareVersion(version);
        EXPECT_EQ(mouse.isSupportedCustomKeySetting(), supported) << version.value_or("(none)");
    }
}

TEST(MouseEntry, BindsTheMouseDefinition) {
    MouseEntry mouse;
    const std::string resources = *platform::Folders::resources();
    ASSERT_EQ(mouse.loadProfile(resources + "/Profile/KM1.mou"), AppError::NoError);
    EXPECT_TRUE(mouse.isEnable());
    EXPECT_EQ(mouse.profileExt(), "KM1");
    EXPECT_EQ(mouse.modelName(), "KALVERO KM1");
    // A failed load also takes back the earlier success: the entry is no longer enabled, although
    // the mouse definition had been loaded before.
    EXPECT_NE(mouse.loadProfile(resources + "/Profile/Q40A.q3k"), AppError::NoError);
    EXPECT_FALSE(mouse.isEnable());
}

}  // namespace
}  // namespace kalvero
