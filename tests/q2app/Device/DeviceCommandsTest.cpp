/*
 * Runs the device commands against a simulated device and compares both the decoded answers and
 * the raw frames that reached it. A one-shot query opens the device, asks and closes it again,
 * while single commands need an earlier hidOpen and otherwise return NoError without sending.
 * Faults and control values are given to the rig before the call they are meant to affect. The
 * last test goes through the shared interface to show that an entry behaves in the same way there.
 */
#include <gtest/gtest.h>

#include "q2app/Device/DeviceEntry.h"
#include "q2app/Device/KalveroDevice.h"
#include "q2app/Device/Q2Rig.h"

namespace kalvero::q2 {
namespace {

using devsim::FaultKind;
using test::kEmptyLocation;
using test::kKeyboardLocation;
using Text = KalveroDevice::Text;

// The three texts are optional: nullopt means that the layout carries no such value, which is
// different from an empty text.
struct InfoCase {
    const char* name;
    std::int64_t layout;
    std::vector<std::int64_t> identity;  // empty: the device file's
    Text model;
    Text version;
    Text versionCmp;
};

TEST(Q2DeviceInfo, ReadsEveryLayout) {
    // In the standard case the last four bytes 01 02 10 0A are written in hex without padding,
    // giving 12.10A, and the last three with two digits each, giving 02100A for comparing. In the
    // short model the text stops at the zero after ABC, and 00 1F 2A 03 follow as 0, 1F, 2A and 3.
    // Bytes from 0x80 up become two-byte UTF-8; that literal is split because ABCDEF would
    // otherwise be read as more hex digits of the last escape.
    const InfoCase cases[] = {
        {"standard",
         0,
         {'T', 'X', '1', '2', '3', '4', 'A', 'B', 0x01, 0x02, 0x10, 0x0A},
         "TX1234AB",
         "12.10A",
         "02100A"},
        {"short model",
         0,
         {'A', 'B', 'C', 0x00, 0x00, 0x1F, 0x2A, 0x03, 0x01, 0x02, 0x01, 0x00},
         "ABC01F2A3",
         "12.10",
         "020100"},
        {"control byte first",
         0,
         {0x01, 'X', 'Y', 'Z', 0x12, 0x34, 0x56, 0x78, 0x00, 0x01, 0x00, 0x05},
         "12345678",
         "01.05",
         "010005"},
        {"bytes of 0x80 and above",
         0,
         {0x80, 0xFF, 'A', 'B', 'C', 'D', 'E', 'F', 0x00, 0x01, 0x00, 0x05},
         "\xC2\x80\xC3\xBF"
         "ABCDEF",
         "01.05",
         "010005"},
        {"length 10", 1, {}, "TX123400", "12.10", "020100"},
        {"length 8", 2, {}, "5458-3132", "12.10", std::nullopt},
        {"no flag byte", 3, {}, "5458-3132", "12.10", std::nullopt},
    };
    for (const InfoCase& c : cases) {
        // A new rig and device for each case keep one layout from carrying over into the next. The
        // rig comes first so that it is destroyed after the device that uses it.
        test::Q2Rig rig;
        rig.control("info-layout", {c.layout});
        if (!c.identity.empty()) {
            rig.control("identity", c.identity);
        }
        KalveroDevice device;
        // Filled beforehand so that a value left untouched shows up, above all where the result
        // has to become absent.
        Text model = "old";
        Text version = "old";
        Text versionCmp = "old";
        EXPECT_EQ(device.kdGetDeviceInfo(kKeyboardLocation, model, version, versionCmp),
                  AppError::NoError)
            << c.name;
        EXPECT_EQ(model, c.model) << c.name;
        EXPECT_EQ(version, c.version) << c.name;
        EXPECT_EQ(versionCmp, c.versionCmp) << c.name;
        // The query opens the device itself and must not leave it open behind it.
        EXPECT_FALSE(device.hidIsOpened()) << c.name;
    }
}

TEST(Q2DeviceInfo, FailuresLeaveEverythingAbsent) {
    test::Q2Rig rig;
    KalveroDevice device;
    Text model = "old";
    Text version = "old";
    Text versionCmp = "old";
    EXPECT_EQ(device.kdGetDeviceInfo(kEmptyLocation, model, version, versionCmp),
              AppError::BadDevice);
    EXPECT_FALSE(model || version || versionCmp);
    EXPECT_FALSE(device.hidIsOpened());

    // Filled again, because the first failure has already cleared all three and would hide a
    // second one that did not.
    model = version = versionCmp = "old";
    rig.addFault(FaultKind::WrongStatus, 1, 0, 1);
    EXPECT_EQ(device.kdGetDeviceInfo(kKeyboardLocation, model, version, versionCmp),
              AppError::RecvErrorStore);
    EXPECT_FALSE(model || version || versionCmp);

    // Without an open device nothing is sent and nothing is known.
    model = "old";
    // The result is NoError although nothing was asked, so a caller has to look at the texts and
    // not at the code alone.
    EXPECT_EQ(device.CMD_GetDeviceInfo(model, version, versionCmp), AppError::NoError);
    EXPECT_FALSE(model);
}

TEST(Q2DeviceCommands, SendTheirFramesAndReadTheAnswers) {
    test::Q2Rig rig;
    KalveroDevice device;
    // Closed: nothing is sent.
    EXPECT_EQ(device.CMD_RegistSetting(), AppError::NoError);
    EXPECT_EQ(device.CMD_StartEnd(KalveroDevice::eAppStEd::start), AppError::NoError);
    EXPECT_TRUE(rig.hostFrames().empty());

    ASSERT_EQ(device.hidOpen(kKeyboardLocation), kalvero::AppError::NoError);
    EXPECT_EQ(device.CMD_StartEnd(KalveroDevice::eAppStEd::start), AppError::NoError);
    EXPECT_EQ(device.CMD_FactorySetting(), AppError::NoError);
    EXPECT_EQ(device.CMD_RegistSetting(), AppError::NoError);
    EXPECT_EQ(device.CMD_StartEnd(KalveroDevice::eAppStEd::end), AppError::NoError);
    const auto frames = rig.hostFrames();
    ASSERT_EQ(frames.size(), 4u);
    // Only the start of each frame is compared. The fourth byte is 1 for StartEnd, 3 for
    // FactorySetting and 4 for RegistSetting, and the last byte of the StartEnd heads is 0 for
    // start and 1 for end.
    const std::vector<std::vector<std::uint8_t>> heads{{0, 0xAA, 0xAA, 0x01, 0, 1, 0},
                                                       {0, 0xAA, 0xAA, 0x03, 0, 0},
                                                       {0, 0xAA, 0xAA, 0x04, 0, 0},
                                                       {0, 0xAA, 0xAA, 0x01, 0, 1, 1}};
    for (std::size_t i = 0; i < heads.size(); ++i) {
        EXPECT_TRUE(std::equal(heads[i].begin(), heads[i].end(), frames[i].begin())) << i;
    }
    // A firmware block longer than the frame holds is refused unsent.
    EXPECT_EQ(device.CMD_SendFwData(0, std::vector<std::uint8_t>(58, 0)), AppError::BadParam);
    // The count is still that of the four earlier commands, so the refusal came before anything
    // was sent.
    EXPECT_EQ(rig.hostFrames().size(), 4u);
}

TEST(Q2DeviceCommands, StartInTheUpdaterAborts) {
    test::Q2Rig rig;
    rig.control("updater", {1});
    KalveroDevice device;
    ASSERT_EQ(device.hidOpen(kKeyboardLocation), kalvero::AppError::NoError);
    // The exchange itself works here; it is the updater mode that turns the start into an abort. A
    // bad answer to the later end command is reported as an ordinary receive error.
    EXPECT_EQ(device.CMD_StartEnd(KalveroDevice::eAppStEd::start), AppError::AbortFirmwareUpdate);
    rig.addFault(FaultKind::WrongStatus, 1, 0, 1);
    EXPECT_EQ(device.CMD_StartEnd(KalveroDevice::eAppStEd::end), AppError::RecvErrorStore);
}

TEST(Q2DeviceEntry, IsAPlainEntryOfTheSharedProtocol) {
    test::Q2Rig rig;
    auto entry = std::make_shared<DeviceEntry>();
    std::shared_ptr<IDeviceEntry> shared = entry;
    EXPECT_EQ(shared->deviceType(), DeviceType::Unknown);
    EXPECT_FALSE(shared->isEnable());
    EXPECT_EQ(shared->modelNumber(), std::string());
    EXPECT_EQ(shared->profileExt(), "");
    // Closing an entry that was never opened counts as success.
    EXPECT_EQ(shared->close(true), kalvero::AppError::NoError);
    EXPECT_EQ(shared->getDeviceInfo(kKeyboardLocation), kalvero::AppError::NoError);
    EXPECT_EQ(shared->modelNumber(), "TX1234AB");
    EXPECT_EQ(shared->firmwareVersionCompare(), "020100");
    EXPECT_FALSE(shared->hidIsOpened());
    EXPECT_EQ(shared->open(kKeyboardLocation), kalvero::AppError::NoError);
    EXPECT_EQ(shared->CMD_RegistSetting(), kalvero::AppError::NoError);
    // One frame comes from getDeviceInfo and one from CMD_RegistSetting: opening and closing send
    // none of their own.
    EXPECT_EQ(rig.hostFrames().size(), 2u);
}

}  // namespace
}  // namespace kalvero::q2
