#include <gtest/gtest.h>

#include <QTimer>

#include "CommonSource/Device/LogLines.h"
#include "platform/core/Clock.h"
#include "q2app/Device/KalveroKeyboard.h"
#include "q2app/Device/MouseEntry.h"
#include "q2app/Device/Q2Rig.h"
#include "support/QtMainLoop.h"

namespace kalvero::q2 {
namespace {

using devsim::FaultKind;
using kalvero::test::countLines;
using test::kKeyboardLocation;
using Data = HidDevice::Data;

// A frame as the older commands build it.
Data frame(std::uint8_t command, std::vector<std::uint8_t> data = {}) {
    Data f(KalveroDevice::SSZ_TOTAL, 0);
    f[1] = f[2] = 0xAA;
    f[3] = command;
    f[5] = static_cast<std::uint8_t>(data.size());
    std::copy(data.begin(), data.end(), f.begin() + 6);
    return f;
}

class Q2Transaction : public kalvero::test::QtMainLoop {
  protected:
    void SetUp() override {
        ASSERT_EQ(keyboard->hidOpen(kKeyboardLocation), kalvero::AppError::NoError);
    }
    void TearDown() override { keyboard->hidClose(); }

    AppError run(const Data& f, const std::vector<int>& recvCount) {
        return keyboard->KalveroIoControl("test", f, replies, recvCount);
    }

    test::Q2Rig rig;
    std::shared_ptr<KalveroKeyboard> keyboard = std::make_shared<KalveroKeyboard>();
    std::vector<Data> replies{Data{0x77}};  // a value that must survive a refused call
};

TEST_F(Q2Transaction, RefusesABadFrameWithoutSendingIt) {
    EXPECT_EQ(run(Data(64, 0), {0}), AppError::BadParam);
    EXPECT_EQ(run(Data(66, 0), {0}), AppError::BadParam);
    EXPECT_EQ(run(frame(0x43), {}), AppError::BadParam);
    EXPECT_EQ(keyboard->KalveroIoControl("test", std::nullopt, replies, {0}), AppError::BadParam);
    EXPECT_TRUE(rig.hostFrames().empty());
    EXPECT_EQ(replies, std::vector<Data>{Data{0x77}});
}

// One row per way a reply can fail its checks, counted in the device's frames.
struct ReplyCase {
    const char* name;
    std::optional<FaultKind> fault;
    Data frame;
    std::vector<int> recvCount;
    AppError result;
    std::size_t frames;
};

TEST_F(Q2Transaction, ChecksEveryExpectedReply) {
    const ReplyCase cases[] = {
        {"three replies as expected", {}, frame(0x22), {58, 58, 12}, AppError::NoError, 1},
        // The first of three replies carries 0x41 where a single reply carries 0x00.
        {"flag of a multi-packet reply on a single one",
         {},
         frame(0x22),
         {58},
         AppError::RecvErrorStore,
         1},
        // The second reply carries 0x82, the last of two must carry 0xC2.
        {"middle flag where the last is due",
         {},
         frame(0x22),
         {58, 58},
         AppError::RecvErrorStore,
         1},
        {"status 1", FaultKind::WrongStatus, frame(0x43), {1}, AppError::RecvErrorStore, 1},
        {"wrong echo", FaultKind::WrongEcho, frame(0x43), {1}, AppError::RecvBadParamStore, 1},
        {"wrong length", FaultKind::WrongLength, frame(0x43), {1}, AppError::RecvBadLengthStore, 1},
        {"wrong length of start/end",
         FaultKind::WrongLength,
         frame(0x01, {1}),
         {0},
         AppError::NoError,
         1},
        {"negative expected length", {}, frame(0x43), {-1}, AppError::RecvBadLengthStore, 1},
        // An error report ends the wait before the reply came: no reply to check.
        {"failing read", FaultKind::ErrorReport, frame(0x22), {58, 58, 12}, AppError::DevceRead, 1},
        {"time-out report",
         FaultKind::TimeoutReport,
         frame(0x43),
         {1},
         AppError::DeviceWriteTimeout,
         1},
        {"write error", FaultKind::WriteError, frame(0x43), {1}, AppError::DevceWrite, 1},
    };
    for (const ReplyCase& c : cases) {
        // Each row on a new link: a bad echo leaves the link out of step, and
        // the exchange that brings it back would take the next row's fault.
        keyboard->hidClose();
        ASSERT_EQ(keyboard->hidOpen(kKeyboardLocation), kalvero::AppError::NoError);
        rig.device()->frameLog().clear();
        if (c.fault) {
            rig.addFault(*c.fault);
        }
        EXPECT_EQ(run(c.frame, c.recvCount), c.result) << c.name;
        EXPECT_EQ(rig.hostFrames().size(), c.frames) << c.name;
        rig.device()->clearFaults();
        keyboard->hidWait();
    }
}

TEST_F(Q2Transaction, ShortExchangeNeverReadsPastTheReplies) {
    rig.addFault(FaultKind::ErrorReport);
    EXPECT_EQ(run(frame(0x22), {58, 58, 12}), AppError::DevceRead);
    EXPECT_LT(replies.size(), 3u);
}

TEST_F(Q2Transaction, SilenceIsTriedThreeTimes) {
    rig.addFault(FaultKind::NoReply, 3);
    testing::internal::CaptureStdout();
    EXPECT_EQ(run(frame(0x43), {1}), AppError::DeviceReadTimeout);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rig.hostFrames().size(), 3u);
    EXPECT_EQ(countLines(log, "Device Read error - retry!"), 3u);
    EXPECT_EQ(countLines(log, "keyboard not response!"), 3u);
    EXPECT_EQ(countLines(log, "ERROR : Device read timeout"), 3u);
    // The device stays open and answers the next command.
    EXPECT_TRUE(keyboard->hidIsOpened());
    EXPECT_EQ(run(frame(0x43), {1}), AppError::NoError);
}

TEST_F(Q2Transaction, ALateReplyIsNeverTakenForTheNextCommand) {
    rig.withModel([](devsim::KeyboardQ2Model& model) {
        model.settings().brightness = 1;
        model.settings().keyLock = 1;
    });
    // Answered only after the 10 s wait: the retry gets the answer.
    rig.addFault(FaultKind::LateReply, 1, 12.0);
    int brightness = -1;
    EXPECT_EQ(keyboard->CMD_GetBright(brightness), AppError::NoError);
    EXPECT_EQ(brightness, 1);
    KeyLockFunction lock = KeyLockFunction::Disable;
    EXPECT_EQ(keyboard->CMD_GetKeyLockEnable(lock), AppError::NoError);
    EXPECT_EQ(lock, KeyLockFunction::Enable);
    // The brightness read went out twice, the key-lock read once; before it
    // the in-step command, unless the answer still owed had come already.
    std::vector<std::uint8_t> commands;
    for (const Data& sent : rig.hostFrames()) {
        if (sent[3] != KalveroDevice::CMDC_GETKBDINF) {
            commands.push_back(sent[3]);
        }
    }
    EXPECT_EQ(commands, (std::vector<std::uint8_t>{0x43, 0x43, 0x83}));
}

TEST_F(Q2Transaction, AnUnplugEndsTheWaitAtOnce) {
    rig.addFault(FaultKind::Unplug);
    testing::internal::CaptureStdout();
    EXPECT_EQ(run(frame(0x43), {1}), AppError::DevceRead);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(countLines(log, "keyboard not response!"), 0u);
    EXPECT_EQ(rig.hostFrames().size(), 1u);
}

TEST_F(Q2Transaction, ACommandInsideAnotherOnesWaitIsSkipped) {
    // The first frame goes unanswered: the command waits out its bound, and
    // the event comes during that wait however busy the machine.
    rig.addFault(FaultKind::NoReply, 1);
    int brightness = 7;
    std::optional<AppError> nested;
    std::optional<AppError> nestedWrite;
    QTimer::singleShot(0, [&] {
        nested = keyboard->CMD_GetBright(brightness);
        nestedWrite = keyboard->CMD_SetBright(1);
    });
    KeyLockFunction lock = KeyLockFunction::Enable;
    EXPECT_EQ(keyboard->CMD_GetKeyLockEnable(lock), AppError::NoError);
    EXPECT_EQ(nested, AppError::Skipped);
    EXPECT_EQ(nestedWrite, AppError::Skipped);
    EXPECT_EQ(brightness, 7);
    EXPECT_EQ(lock, KeyLockFunction::Disable);
    EXPECT_EQ(rig.hostFrames().size(), 2u);  // the key-lock read, sent again
    EXPECT_FALSE(keyboard->isRunRerirezing());
}

TEST_F(Q2Transaction, OnTheSensorTabANestedCommandWaitsABoundedTimeThenSkips) {
    // The mouse's sensor tab lets a running command end first; one lying
    // below on the same stack never does, so the wait ends after its bound.
    AppParam::setDevice(std::make_shared<MouseEntry>());
    AppParam::functionTabSelect = FunctionTab::MSensorSetting;
    rig.addFault(FaultKind::NoReply, 1);
    std::optional<AppError> nested;
    double waited = 0;
    QTimer::singleShot(0, [&] {
        const double start = platform::Clock::now();
        int brightness = 0;
        nested = keyboard->CMD_GetBright(brightness);
        waited = platform::Clock::now() - start;
    });
    KeyLockFunction lock = KeyLockFunction::Enable;
    EXPECT_EQ(keyboard->CMD_GetKeyLockEnable(lock), AppError::NoError);
    EXPECT_EQ(nested, AppError::Skipped);
    // It waited (several passes; a pass ends early when input arrives), then skipped.
    EXPECT_GE(waited, 5 * KalveroDevice::kSensorTabWaitPass);
    EXPECT_EQ(rig.hostFrames().size(), 2u);  // the key-lock read, sent again
}

TEST_F(Q2Transaction, CommandsAfterHidWaitKeepTheirDistance) {
    int brightness = 0;
    ASSERT_EQ(keyboard->CMD_GetBright(brightness), AppError::NoError);
    keyboard->hidWait();
    ASSERT_EQ(keyboard->CMD_GetBright(brightness), AppError::NoError);
    const auto records = rig.hostRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_GE(records[1].time - records[0].time, 0.06);

    // Already further apart: nothing is left to wait.
    keyboard->hidWait();
    platform::Clock::sleep(0.08);
    EXPECT_LE(keyboard->Wait().remaining(), 0.0);

    // A closed device arms nothing.
    keyboard->hidClose();
    keyboard->setWait(SmartWait{});
    keyboard->hidWait();
    EXPECT_EQ(keyboard->Wait().waitCount, 0.0);
}

TEST(Q2Transport, OpensOnlyWhereTheVendorInterfaceIs) {
    test::Q2Rig rig;
    KalveroKeyboard keyboard;
    EXPECT_EQ(keyboard.hidOpen(test::kEmptyLocation), kalvero::AppError::BadDevice);
    EXPECT_FALSE(keyboard.hidIsOpened());
    // Without an open device a write fails at once.
    std::vector<HidDevice::Data> replies;
    EXPECT_EQ(keyboard.KalveroIoControl("test", frame(0x43), replies, {1}), AppError::DevceWrite);
    HidDevice::Data buffer(65, 0);
    EXPECT_EQ(keyboard.hidRead(buffer), kalvero::AppError::DevceWrite);
    ASSERT_EQ(keyboard.hidOpen(kKeyboardLocation), kalvero::AppError::NoError);
    // A 64-byte report does not fill the 65-byte buffer.
    EXPECT_EQ(keyboard.hidRead(buffer), kalvero::AppError::DevceRead);
}

}  // namespace
}  // namespace kalvero::q2
