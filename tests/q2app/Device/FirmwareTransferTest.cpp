/*
 * Runs whole firmware updates against simulated devices and checks what went over the wire. A run
 * reads the file named in AppParam, sends the reboot (0xE0), waits for the device to come back,
 * then sends the start (0xE1), the image in numbered blocks (0xE2) and the end (0xE3). The tests
 * read these commands and their times from the device's frame log, so the log has to be cleared
 * after opening and before a run. After a successful update the device restarts, and it must be
 * awaited and reopened before it is used again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "CommonSource/Utility/AppUtil.h"
#include "platform/core/Pump.h"
#include "platform/core/TempFolder.h"
#include "q2app/Device/FirmwareFile.h"
#include "q2app/Device/FirmwareTransfer.h"
#include "q2app/Device/KeyboardEntry.h"
#include "q2app/Device/MouseEntry.h"
#include "q2app/Device/Q2Firmware.h"
#include "q2app/Device/Q2Rig.h"
#include "support/QtMainLoop.h"

namespace kalvero::q2 {
namespace {

using devsim::FaultKind;
using test::kKeyboardLocation;

// The rig's keyboard unless told.
void writeFirmware(const std::string& path, std::size_t imageSize,
                   const std::string& model = "TX1234AB") {
    test::writeFirmware(path, imageSize, model);
}

// The members depend on their order: transfer takes the keyboard and writes to shown through its
// callback, so both are declared before it and outlive it. The rig comes first because the devices
// that the keyboard opens live in it.
class Q2FirmwareTransfer : public ::testing::Test {
  protected:
    // AppParam is static state that the transfer reads, so it is set afresh before each test. The
    // changed flag starts as true so that a successful update can be seen to clear it. Clearing
    // the log last keeps the frames of opening out of the counts.
    void SetUp() override {
        ASSERT_EQ(keyboard->open(kKeyboardLocation), kalvero::AppError::NoError);
        AppParam::selectDeviceLocation = kKeyboardLocation;
        AppParam::firmwareFilePath = folder.path() + "/TX1234AB.kvb";
        AppParam::keyboardSettingsChanged = true;
        rig.device()->frameLog().clear();
    }

    // Waits until the device at `location` is back on the bus after a
    // restart. The host learns of its return a moment after the simulator has
    // it back, so the wait is for what the host sees.
    void awaitReturn(std::int64_t location) {
        kalvero::test::pumpUntil([&] { return rig.sim.device(location) != nullptr; }, 120);
    }
    // Waits until the keyboard is back after a restart and opens it.
    void reopenKeyboard() {
        // A failed ASSERT here leaves this helper but not the test that called it.
        awaitReturn(kKeyboardLocation);
        ASSERT_EQ(keyboard->open(kKeyboardLocation), kalvero::AppError::NoError);
    }

    // The commands the keyboard received, in order, with their times.
    std::vector<devsim::FrameLog::Record> commands(std::uint8_t command) {
        // The command is byte 3 of a frame, so shorter records are passed over before it is read.
        std::vector<devsim::FrameLog::Record> found;
        for (auto& record : rig.hostRecords()) {
            if (record.bytes.size() > 3 && record.bytes[3] == command) {
                found.push_back(std::move(record));
            }
        }
        return found;
    }

    test::Q2Rig rig;
    platform::TempFolder folder;
    std::shared_ptr<KeyboardEntry> keyboard = std::make_shared<KeyboardEntry>();
    std::vector<std::string> shown;
    FirmwareTransfer transfer{keyboard, [this](const std::string& key) { shown.push_back(key); }};
};

TEST_F(Q2FirmwareTransfer, SendsTheImageInBlocksAndTheKeyboardRestartsWithIt) {
    // Both sizes take 1150 blocks of up to 57 bytes. 65536 is 1149 * 57 + 43, so the last block
    // holds 43 bytes; 57 * 1150 divides evenly, so the last block is full and nothing may follow
    // it.
    for (const auto& [imageSize, lastBlock] :
         {std::pair<std::size_t, std::size_t>{65536, 43}, {57 * 1150, 57}}) {
        SCOPED_TRACE(imageSize);
        writeFirmware(AppParam::firmwareFilePath, imageSize);
        // The log still holds the previous round's runs, which would double the counts below.
        rig.device()->frameLog().clear();
        const FirmwareTransfer::Outcome outcome = transfer.startUpdate();
        EXPECT_EQ(outcome.result, AppError::NoError);
        EXPECT_EQ(outcome.messageKey, "");
        EXPECT_FALSE(AppParam::keyboardSettingsChanged);

        const auto reboot = commands(0xE0);
        const auto start = commands(0xE1);
        const auto blocks = commands(0xE2);
        // These must be fatal: the entries are indexed below, and an empty list would be read out
        // of bounds.
        ASSERT_EQ(reboot.size(), 1u);
        ASSERT_EQ(start.size(), 1u);
        ASSERT_EQ(blocks.size(), 1150u);  // no empty block after a full last one
        EXPECT_EQ(commands(0xE3).size(), 1u);
        // A keyboard is given 10 s to restart, and half a second more once reopened.
        EXPECT_GE(start[0].time - reboot[0].time,
                  FirmwareTransfer::kKeyboardRebootWait + FirmwareTransfer::kSettleWait);
        EXPECT_EQ(blocks.back().bytes[5], lastBlock + 2);  // length byte: index and data
        // The index travels low byte first: 1149 is 0x047D, sent as 0x7D and then 0x04.
        EXPECT_EQ(blocks.back().bytes[6] | (blocks.back().bytes[7] << 8), 1149);
        reopenKeyboard();
        EXPECT_EQ(transfer.startUpdate().result, AppError::NoError);  // the same version again
        reopenKeyboard();
    }
    // The keyboard restarted with the image's version.
    EXPECT_EQ(keyboard->firmwareVersionCompare(), "200001");
    // Two sizes with two runs each make four updates, and each shows one message at its start and
    // one at its success.
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "KeyboardFirmwareUpdate", "KeyboardFirmwareUpdateSuccess",
                         "KeyboardFirmwareUpdate", "KeyboardFirmwareUpdateSuccess",
                         "KeyboardFirmwareUpdate", "KeyboardFirmwareUpdateSuccess",
                         "KeyboardFirmwareUpdate", "KeyboardFirmwareUpdateSuccess"}));
}

// Four ways for a run to stop before the first block. They share one keyboard, so a case may find
// it closed by the case before it.
TEST_F(Q2FirmwareTransfer, FailuresEndTheRunWithTheirMessage) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        AppError result;
        const char* messageKey;
        std::size_t blocksSent;
    };
    // The lambdas are only stored here. They run later, from the loop, once the file and the
    // keyboard are ready.
    const Case cases[] = {
        // The file changed since it was chosen: nothing is sent.
        {"vanished", [&] { std::filesystem::remove(AppParam::firmwareFilePath); },
         AppError::FileRead, "FailedToAccessFile", 0},
        {"damaged", [&] { std::ofstream(AppParam::firmwareFilePath, std::ios::app) << "x"; },
         AppError::FileRead, "FailedToAccessFile", 0},
        {"reboot refused", [&] { rig.addFault(FaultKind::WrongStatus, 1, 0, 2); },
         AppError::RecvErrorStore, "FailedToUpdateFirmware", 0},
        {"gone at the reboot", [&] { rig.addFault(FaultKind::Unplug); }, AppError::DeviceOpen,
         "KeyboardNotFound", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: the file is written before a case removes or alters it, and the
        // keyboard is opened before a fault is set, as opening could otherwise use the fault up.
        writeFirmware(AppParam::firmwareFilePath, 65536);
        if (!keyboard->hidIsOpened()) {
            ASSERT_EQ(keyboard->open(kKeyboardLocation), kalvero::AppError::NoError);
        }
        rig.device()->frameLog().clear();
        c.arrange();
        const FirmwareTransfer::Outcome outcome = transfer.startUpdate();
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.messageKey, c.messageKey);
        EXPECT_EQ(commands(0xE2).size(), c.blocksSent);
        // Counting blocks would not be enough here: with an unreadable file not even the reboot
        // may go out, or the keyboard would restart for nothing.
        if (outcome.result == AppError::FileRead) {
            EXPECT_TRUE(rig.hostRecords().empty());
        }
    }
}

// As in the unplug case above, the reboot gets no answer, but here the device returns, so the
// missing answer must not end the run. The full 1150 blocks show that the update went through.
TEST_F(Q2FirmwareTransfer, AKeyboardThatRestartsForTheUpdateIsWaitedFor) {
    writeFirmware(AppParam::firmwareFilePath, 65536);
    // Gone before it answers the reboot, back at its place within the wait.
    rig.addFault(FaultKind::Replug, 1, 5.0);
    EXPECT_EQ(transfer.startUpdate().result, AppError::NoError);
    EXPECT_EQ(commands(0xE2).size(), 1150u);
}

// The file keeps the keyboard's name from SetUp while its content names the mouse's model, so the
// content decides and not the name.
TEST_F(Q2FirmwareTransfer, AMouseIsGivenFifteenSecondsAndRestartsWithTheImage) {
    auto mouse = std::make_shared<MouseEntry>();
    ASSERT_EQ(mouse->open(test::kNewerMouseLocation), kalvero::AppError::NoError);
    AppParam::selectDeviceLocation = test::kNewerMouseLocation;
    writeFirmware(AppParam::firmwareFilePath, 65536, "KM10A14B");
    const auto device = rig.sim.server->device(test::kNewerMouseLocation);
    device->frameLog().clear();
    FirmwareTransfer mouseTransfer(mouse, [](const std::string&) {});
    EXPECT_EQ(mouseTransfer.startUpdate().result, AppError::NoError);

    // The times are grouped by command byte from the mouse's own log, since commands() looks at
    // the keyboard's. A command that was not sent gives an empty list, which the size checks catch
    // before the first entry is used.
    std::map<std::uint8_t, std::vector<double>> times;
    for (const auto& record : device->frameLog().records()) {
        if (record.fromHost) {
            times[record.bytes[3]].push_back(record.time);
        }
    }
    ASSERT_EQ(times[0xE0].size(), 1u);
    ASSERT_EQ(times[0xE1].size(), 1u);
    EXPECT_EQ(times[0xE2].size(), 1150u);
    EXPECT_EQ(times[0xE3].size(), 1u);
    EXPECT_GE(times[0xE1][0] - times[0xE0][0],
              FirmwareTransfer::kMouseRebootWait + FirmwareTransfer::kSettleWait);

    // Back from its restart, the mouse runs the image's version.
    awaitReturn(test::kNewerMouseLocation);
    // A new entry has nothing left over from the first one, so the model and version below come
    // from the restarted mouse.
    auto restarted = std::make_shared<MouseEntry>();
    ASSERT_EQ(restarted->open(test::kNewerMouseLocation), kalvero::AppError::NoError);
    EXPECT_EQ(restarted->modelNumber(), "KM10A14B");
    EXPECT_EQ(restarted->firmwareVersionCompare(), "200001");
}

// Blocks count from 0, so a wrong echo for block 5 means six were sent, 0 to 5. The end command is
// held back, and the run reports the same result and message as for a keyboard that has gone.
TEST_F(Q2FirmwareTransfer, AWrongEchoEndsTheRunWithTheDeviceClosed) {
    writeFirmware(AppParam::firmwareFilePath, 65536);
    rig.control("wrong-echo-block", {5});
    const FirmwareTransfer::Outcome outcome = transfer.startUpdate();
    EXPECT_EQ(outcome.result, AppError::DeviceOpen);
    EXPECT_EQ(outcome.messageKey, "KeyboardNotFound");
    EXPECT_FALSE(keyboard->hidIsOpened());
    EXPECT_EQ(commands(0xE2).size(), 6u);  // nothing after the block that failed
    EXPECT_TRUE(commands(0xE3).empty());
}

// Calls the sending step directly with a bare image, so no file is read and no reboot comes first.
// The refused start comes back as BadDevice, not as the RecvErrorStore that a refused reboot
// gives.
TEST_F(Q2FirmwareTransfer, AFailedStartSendsNoBlock) {
    rig.addFault(FaultKind::WrongStatus, 1, 0, 2);
    EXPECT_EQ(transfer.executeUpdate(std::string(65536, 'a')), AppError::BadDevice);
    EXPECT_EQ(commands(0xE2).size(), 0u);
}

// NoError therefore does not prove that a reboot was sent: with six characters the call succeeds,
// sends nothing and leaves the keyboard open.
TEST_F(Q2FirmwareTransfer, AModelNumberNotOfEightCharactersGetsNoReboot) {
    keyboard->setModelNumber("TX1234");
    EXPECT_EQ(transfer.executeRebootForUpdate(), AppError::NoError);
    EXPECT_TRUE(keyboard->hidIsOpened());
    EXPECT_TRUE(rig.hostRecords().empty());
}

}  // namespace
}  // namespace kalvero::q2
