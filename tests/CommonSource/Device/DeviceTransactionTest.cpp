#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <thread>

#include "CommonSource/Device/DeviceEntry.h"
#include "CommonSource/Device/DeviceLockFile.h"
#include "CommonSource/Device/DeviceRig.h"
#include "CommonSource/Device/KalveroKeyboard.h"
#include "CommonSource/Device/LockHolderProcess.h"
#include "CommonSource/Device/LogLines.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/core/Clock.h"
#include "support/LogWatch.h"
#include "support/TestMainController.h"

namespace kalvero {
namespace {

using devsim::FaultKind;
using test::countLines;
using test::kBluetoothLocation;
using test::kUsbLocation;
using Data = HidDevice::Data;

constexpr const char* kForcedWaitLine =
    "DeviceReadTimeout loop - waitting sendBuffTimeoutLoopFourceWait=false!";

class TransactionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AppParam::resetForTesting();
        ASSERT_EQ(keyboard->hidOpen(kUsbLocation), AppError::NoError);
    }
    void TearDown() override {
        keyboard->setBeforeLook(nullptr);  // it may hold on to the test's locals
        keyboard->hidClose();
    }

    std::string markerPath() const { return *keyboard->lockfile()->filePath(); }

    test::DeviceRig rig;
    std::shared_ptr<KalveroKeyboard> keyboard = std::make_shared<KalveroKeyboard>();
};

// ---- retries, counted in the frames the device saw

struct RetryCase {
    const char* name;
    FaultKind fault;
    int count;
    double delay;
    // The command under test; the fault hits its frames.
    std::function<AppError(KalveroKeyboard&, Data&)> command;
    AppError result;
    std::size_t frames;        // of the command
    std::size_t inStepFrames;  // device-information frames that brought the link back in step
    bool readsPageFive;        // the command reads ROM page 5 and must deliver it on NoError
};
void PrintTo(const RetryCase& c, std::ostream* os) {
    *os << c.name;
}

const auto readPageFive = [](KalveroKeyboard& k, Data& read) { return k.CMD_ReadROM(5, read); };
const auto start = [](KalveroKeyboard& k, Data&) {
    return k.CMD_StartEnd(KalveroDevice::eAppStEd::start);
};
const auto end = [](KalveroKeyboard& k, Data&) {
    return k.CMD_StartEnd(KalveroDevice::eAppStEd::end);
};

bool isInStepFrame(const Data& frame) {
    return frame.size() > 3 && frame[3] == KalveroDevice::CMDC_GETKBDINF;
}

class RetryTest : public TransactionTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(RetryTest, EndsAsTheDeviceAnswers) {
    const RetryCase& c = GetParam();
    rig.addFault(kUsbLocation, c.fault, c.count, c.delay);
    Data read;
    EXPECT_EQ(c.command(*keyboard, read), c.result);
    const auto frames = rig.hostFrames(kUsbLocation);
    const auto inStep = std::count_if(frames.begin(), frames.end(), isInStepFrame);
    const std::size_t sent = frames.size() - static_cast<std::size_t>(inStep);
    EXPECT_EQ(sent, c.frames);
    EXPECT_EQ(static_cast<std::size_t>(inStep), c.inStepFrames);
    if (c.readsPageFive) {
        EXPECT_EQ(read, c.result == AppError::NoError ? rig.romPage(kUsbLocation, 5) : Data(32, 0));
    }

    // Whatever was left over (a held back or duplicate answer) must not pass
    // for the answer to the next command, even when that answer takes a
    // while: it comes only once its frame has gone again, after anything the
    // device still owed.
    rig.device(kUsbLocation)->clearFaults();
    devsim::Fault held{FaultKind::HeldReply};
    held.command = KalveroKeyboard::CMDC_ROM_READ;
    rig.device(kUsbLocation)->addFault(held);
    Data next;
    EXPECT_EQ(keyboard->CMD_ReadROM(40, next), AppError::NoError);
    EXPECT_EQ(next, rig.romPage(kUsbLocation, 40));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RetryTest,
    ::testing::Values(RetryCase{"SilentDevice", FaultKind::NoReply, 100, 0, readPageFive,
                                AppError::DeviceReadTimeout, 6, 0, true},
                      RetryCase{"SilentFirstAttempt", FaultKind::NoReply, 2, 0, readPageFive,
                                AppError::NoError, 3, 0, true},
                      // The first frame's answer comes once the re-send is in, the
                      // re-send's only with the next command's first frame.
                      RetryCase{"LateAfterTheResend", FaultKind::HeldReply, 2, 0, readPageFive,
                                AppError::NoError, 2, 0, true},
                      RetryCase{"DuplicateAnswer", FaultKind::DuplicateReply, 1, 0, readPageFive,
                                AppError::NoError, 1, 0, true},
                      // The in-step command's answers have a bad echo too: the link
                      // never comes back in step, so the frame goes out once.
                      RetryCase{"WrongEcho", FaultKind::WrongEcho, 100, 0, readPageFive,
                                AppError::RecvBadParamStore, 1, 2, true},
                      RetryCase{"WrongEchoOnce", FaultKind::WrongEcho, 1, 0, readPageFive,
                                AppError::NoError, 2, 1, true},
                      RetryCase{"StatusOnStart", FaultKind::WrongStatus, 1, 0, start,
                                AppError::AbortFirmwareUpdate, 1, 0, false},
                      RetryCase{"StatusOnEnd", FaultKind::WrongStatus, 1, 0, end,
                                AppError::RecvErrorStore, 1, 0, false},
                      RetryCase{"StatusOnRomRead", FaultKind::WrongStatus, 1, 0, readPageFive,
                                AppError::RecvErrorStore, 1, 0, true},
                      RetryCase{"LengthOnRomRead", FaultKind::WrongLength, 1, 0, readPageFive,
                                AppError::RecvBadLengthStore, 1, 0, true},
                      RetryCase{"LengthOnStartIsAccepted", FaultKind::WrongLength, 1, 0, start,
                                AppError::NoError, 1, 0, false},
                      RetryCase{"ErrorStatusInsteadOfAnswer", FaultKind::ErrorReport, 1, 0,
                                readPageFive, AppError::DevceRead, 1, 0, true},
                      RetryCase{"TimeoutStatusInsteadOfAnswer", FaultKind::TimeoutReport, 1, 0,
                                readPageFive, AppError::DeviceWriteTimeout, 1, 0, true},
                      RetryCase{"OutputReportFails", FaultKind::WriteError, 1, 0, readPageFive,
                                AppError::DevceWrite, 1, 0, true}),
    [](const ::testing::TestParamInfo<RetryCase>& info) { return info.param.name; });

// ---- a waiting thread held up past its deadline

// Holds the waiting thread at its first look at the report queue until its
// deadline has passed, then runs `meanwhile`: as a thread the machine did not
// run for a while after the send, during which the device sent something.
struct HeldLook {
    std::function<void()> meanwhile;
    std::optional<double> deadline;  // of the held wait
    void operator()(double end) {
        if (deadline) {
            return;
        }
        deadline = end;
        while (platform::Clock::now() <= end) {
            platform::Clock::sleep(end - platform::Clock::now());
        }
        meanwhile();
    }
};

TEST_F(TransactionTest, AnAnswerThatCameWhileTheWaitWasHeldUpIsTaken) {
    rig.addFault(kUsbLocation, FaultKind::NoReply);
    auto held = std::make_shared<HeldLook>();
    held->meanwhile = [this] { rig.answerLastFrame(kUsbLocation); };
    keyboard->setBeforeLook([held](double end) { (*held)(end); });
    Data read;
    EXPECT_EQ(keyboard->CMD_ReadROM(5, read), AppError::NoError);
    ASSERT_TRUE(held->deadline);
    EXPECT_EQ(read, rig.romPage(kUsbLocation, 5));
    EXPECT_EQ(rig.hostFrames(kUsbLocation).size(), 1u) << "the frame was sent again";
}

// A device that keeps sending input reports (here one for each the host
// takes, as fast as it reads) does not keep a wait going once its time is up:
// the wait takes what had come by then and no more, and sends again as for
// any missing answer.
TEST_F(TransactionTest, PastItsDeadlineTheWaitTakesOnlyTheReportsQueuedByThen) {
    rig.addFault(kUsbLocation, FaultKind::NoReply, 2);
    constexpr int kQueued = 3;
    constexpr int kStreamEnd = 500;  // a wait that takes this many has not stopped
    int taken = 0;
    bool streaming = true;
    std::optional<int> takenLate;  // by the held wait
    auto held = std::make_shared<HeldLook>();
    held->meanwhile = [this] {
        for (int i = 0; i < kQueued; ++i) {
            rig.keyInput(kUsbLocation);
        }
    };
    keyboard->setBeforeLook([&, held](double end) {
        (*held)(end);
        if (end != *held->deadline && !takenLate) {
            takenLate = taken;  // the re-send's wait: the stream ends
            streaming = false;
        }
    });
    const auto keyReport = [&](std::int32_t, const std::uint8_t*, std::size_t) {
        ++taken;
        if (streaming && taken < kStreamEnd) {
            rig.keyInput(kUsbLocation);
        }
    };
    keyboard->setIsCompletion(false);
    testing::internal::CaptureStdout();
    EXPECT_EQ(keyboard->hidWrite(devsim::test::SimRig::frame(false, 0xC1, {5}), keyReport),
              AppError::DeviceReadTimeout);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(takenLate) << "no wait after the held one";
    EXPECT_EQ(*takenLate, kQueued);
    EXPECT_EQ(rig.hostFrames(kUsbLocation).size(), 2u);  // sent and re-sent
}

TEST_F(TransactionTest, SilentDeviceLogsEachAttemptAndDrains) {
    rig.addFault(kUsbLocation, FaultKind::NoReply, 100);
    testing::internal::CaptureStdout();
    Data read;
    EXPECT_EQ(keyboard->CMD_ReadROM(5, read), AppError::DeviceReadTimeout);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(countLines(log, "Device Read error - retry!"), 3u);
    EXPECT_EQ(countLines(log, "keyboard not response! retry send report"), 6u);
}

TEST_F(TransactionTest, CommandsKeepTheirSpacing) {
    // After hidWait() the next frame goes out 0.06 s later at the earliest;
    // after a bad echo the retry's first frame (the in-step command, as the
    // bad answer may have been owed to an earlier frame) goes out 0.1 s later.
    // Read before arming: a thread descheduled between the two would
    // otherwise count its own delay against the spacing.
    const double armed = platform::Clock::now();
    keyboard->hidWait();
    Data read;
    EXPECT_EQ(keyboard->CMD_ReadROM(5, read), AppError::NoError);
    rig.addFault(kUsbLocation, FaultKind::WrongEcho, 1);
    EXPECT_EQ(keyboard->CMD_ReadROM(5, read), AppError::NoError);

    std::vector<double> sent;
    for (const auto& record : rig.device(kUsbLocation)->frameLog().records()) {
        if (record.fromHost) {
            sent.push_back(record.time);
        }
    }
    const auto frames = rig.hostFrames(kUsbLocation);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_TRUE(isInStepFrame(frames[2]));
    EXPECT_GE(sent[0] - armed, 0.06 * 0.99);
    EXPECT_GE(sent[2] - sent[1], 0.1 * 0.99);
}

TEST_F(TransactionTest, ReadTimeoutWaitsWhileTheForcedWaitHolds) {
    rig.addFault(kUsbLocation, FaultKind::NoReply, 2);
    AppParam::sendBuffTimeoutLoopFourceWait = true;
    test::LogWatch log;
    std::atomic<double> cleared{0};
    // The menu lets go once the transaction is seen waiting for it.
    std::thread menu([&] {
        EXPECT_TRUE(log.waitFor(kForcedWaitLine));
        cleared = platform::Clock::now();
        AppParam::sendBuffTimeoutLoopFourceWait = false;
    });
    Data read;
    const AppError result = keyboard->CMD_ReadROM(5, read);
    menu.join();
    EXPECT_EQ(result, AppError::NoError);
    const auto records = rig.device(kUsbLocation)->frameLog().records();
    ASSERT_GE(records.size(), 3u);
    EXPECT_GT(records[2].time, cleared.load());  // the second attempt came only after the flag fell
}

TEST_F(TransactionTest, UnplugDuringACommandIsAnError) {
    rig.addFault(kUsbLocation, FaultKind::Unplug);
    Data read;
    // The read sees the device go; on a busy machine the news may come only
    // after the reply wait, and then the next attempt finds it gone.
    const AppError result = keyboard->CMD_ReadROM(5, read);
    EXPECT_TRUE(result == AppError::DevceRead || result == AppError::DevceWrite)
        << static_cast<int>(result);
    EXPECT_EQ(read, Data(32, 0));
    // Later commands fail to send rather than report success.
    EXPECT_EQ(keyboard->CMD_ReadROM(5, read), AppError::DevceWrite);
}

TEST_F(TransactionTest, BluetoothFramesCarryTheirReportIdAndKeyInputIsIgnored) {
    keyboard->hidClose();
    ASSERT_EQ(keyboard->hidOpen(kBluetoothLocation), AppError::NoError);
    EXPECT_EQ(keyboard->hidGetDeviceTranceport(), EnumDeviceTrancePort::Bluetooth);
    rig.addFault(kBluetoothLocation, FaultKind::KeyInput);
    Data read;
    EXPECT_EQ(keyboard->CMD_ReadROM(7, read), AppError::NoError);
    EXPECT_EQ(read, rig.romPage(kBluetoothLocation, 7));
    // Bytes 0 to 63 of the frame: the report ID, then the command.
    const auto frames = rig.hostFrames(kBluetoothLocation);
    ASSERT_EQ(frames.size(), 1u);
    Data expected(64, 0);
    expected[0] = 0x12;
    expected[1] = expected[2] = 0xAA;
    expected[3] = 0xC1;
    expected[5] = 1;
    expected[6] = 7;
    EXPECT_EQ(frames[0], expected);
}

// The report's layout follows the transport, whatever frame byte 0 says: a
// frame with the other transport's report ID goes out as this transport
// carries frames, and the device (strict as a real one) does not answer it.
TEST_F(TransactionTest, ReportLayoutFollowsTheTransport) {
    for (const bool bluetooth : {false, true}) {
        SCOPED_TRACE(bluetooth ? "Bluetooth" : "USB");
        const std::int64_t location = bluetooth ? kBluetoothLocation : kUsbLocation;
        keyboard->hidClose();
        ASSERT_EQ(keyboard->hidOpen(location), AppError::NoError);
        Data frame(65, 0);
        frame[0] = bluetooth ? 0x00 : 0x12;
        frame[1] = frame[2] = 0xAA;
        frame[3] = 0xC1;
        frame[5] = 1;
        frame[6] = 7;
        frame[64] = 0x5A;
        keyboard->setIsCompletion(false);
        testing::internal::CaptureStdout();
        EXPECT_EQ(keyboard->hidWrite(frame, nullptr), AppError::DeviceReadTimeout);
        testing::internal::GetCapturedStdout();
        const auto frames = rig.hostFrames(location);
        ASSERT_EQ(frames.size(), 2u);  // sent and re-sent, unanswered
        // USB: report ID and frame bytes 1 to 64; Bluetooth: frame bytes 0 to 63.
        EXPECT_EQ(frames[0], bluetooth ? Data(frame.begin(), frame.begin() + 64) : frame);
    }
}

TEST_F(TransactionTest, BadFramesAreRefusedUnsent) {
    std::vector<Data> replies;
    EXPECT_EQ(keyboard->KalveroIoControl("", Data(64, 0), replies, {0}), AppError::BadParam);
    EXPECT_EQ(keyboard->KalveroIoControl("", std::nullopt, replies, {0}), AppError::BadParam);
    EXPECT_EQ(keyboard->KalveroIoControl("", Data(65, 0), replies, {}), AppError::BadParam);
    EXPECT_TRUE(rig.hostFrames(kUsbLocation).empty());
}

TEST_F(TransactionTest, TransactionClearsThePollingSuspendFlag) {
    test::TestMainController controller;
    controller.isPolingSuspend = true;
    Data read;
    EXPECT_EQ(keyboard->CMD_ReadROM(5, read),
              AppError::NoError);  // no controller: nothing to touch
    AppParam::mainController = &controller;
    EXPECT_EQ(keyboard->CMD_ReadROM(5, read), AppError::NoError);
    EXPECT_FALSE(controller.isPolingSuspend);
    // A frame refused before sending ends the transaction too.
    controller.isPolingSuspend = true;
    std::vector<Data> replies;
    EXPECT_EQ(keyboard->KalveroIoControl("", Data(64, 0), replies, {0}), AppError::BadParam);
    EXPECT_FALSE(controller.isPolingSuspend);
    AppParam::mainController = nullptr;
}

// ---- lock files

// The lock folder may be gone before any command (the last program to quit
// removes it, also while this one runs): the command makes it again.
TEST_F(TransactionTest, LockFileExistsOnlyDuringTheTransaction) {
    EXPECT_EQ(markerPath(),
              *DeviceLockFile::folderPath() + "/.lock_device_" + std::to_string(kUsbLocation));
    for (const bool folderRemoved : {false, true, false}) {
        SCOPED_TRACE(folderRemoved ? "folder removed before the command" : "folder in place");
        if (folderRemoved) {
            DeviceLockFile::deletefolder();
            ASSERT_FALSE(std::filesystem::exists(*DeviceLockFile::folderPath()));
        }
        // The keyboard takes the frame only when the test lets it: the
        // command is under way until then.
        std::promise<void> holding;
        std::promise<void> letGo;
        std::thread device([&] {
            rig.device(kUsbLocation)->withModel([&](devsim::DeviceModel&) {
                holding.set_value();
                letGo.get_future().wait();
            });
        });
        holding.get_future().wait();
        Data read;
        auto command =
            std::async(std::launch::async, [&] { return keyboard->CMD_ReadROM(5, read); });
        EXPECT_TRUE(test::waitForPath(markerPath()));
        EXPECT_NE(command.wait_for(std::chrono::seconds(0)), std::future_status::ready);
        letGo.set_value();
        device.join();
        EXPECT_EQ(command.get(), AppError::NoError);
        EXPECT_FALSE(std::filesystem::exists(markerPath()));
    }
}

TEST_F(TransactionTest, LiveHolderInAnotherProcessMakesAWorkerTransactionWait) {
    std::filesystem::create_directories(*DeviceLockFile::folderPath());
    test::LockHolderProcess holder(markerPath());
    ASSERT_TRUE(holder.holding());
    test::LogWatch log;
    Data read;
    auto command = std::async(std::launch::async, [&] { return keyboard->CMD_ReadROM(5, read); });
    // Through several lock passes nothing goes out.
    EXPECT_TRUE(log.waitFor(" Error: Device lock waiting....", 3));
    EXPECT_TRUE(rig.hostFrames(kUsbLocation).empty());
    holder.release();
    EXPECT_EQ(command.get(), AppError::NoError);
    EXPECT_EQ(read, rig.romPage(kUsbLocation, 5));
    EXPECT_EQ(rig.hostFrames(kUsbLocation).size(), 1u);
}

TEST_F(TransactionTest, HolderThatNeverLetsGoGivesDeviceWriteTimeoutUnsent) {
    std::filesystem::create_directories(*DeviceLockFile::folderPath());
    test::LockHolderProcess holder(markerPath());
    ASSERT_TRUE(holder.holding());
    testing::internal::CaptureStdout();
    EXPECT_EQ(keyboard->CMD_GeneralRequest(1), AppError::DeviceWriteTimeout);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(rig.hostFrames(kUsbLocation).empty());
}

// Everything a transaction waits for before sending (its turn behind another
// transaction of the object, the lock file, the in-process lock) shares one
// bound, the lock file's 20 passes: a command queued behind one that waits out
// a held lock gives up when that one does, without passes of its own.
TEST_F(TransactionTest, TheWaitsBeforeSendingShareOneBound) {
    std::filesystem::create_directories(*DeviceLockFile::folderPath());
    test::LockHolderProcess holder(markerPath());
    ASSERT_TRUE(holder.holding());
    testing::internal::CaptureStdout();
    std::atomic<double> firstStart{0.0};
    auto first = std::async(std::launch::async, [&] {
        firstStart = platform::Clock::now();
        return keyboard->CMD_GeneralRequest(1);
    });
    while (!keyboard->isRunRerirezing()) {
        std::this_thread::yield();
    }
    std::atomic<double> secondStart{0.0};
    auto second = std::async(std::launch::async, [&] {
        secondStart = platform::Clock::now();
        return keyboard->CMD_GeneralRequest(2);
    });
    EXPECT_EQ(first.get(), AppError::DeviceWriteTimeout);
    EXPECT_EQ(second.get(), AppError::DeviceWriteTimeout);
    const std::string log = testing::internal::GetCapturedStdout();
    // The first waits out the passes that fit before the bound (a busy
    // machine stretches a pass). The second's bound runs from its own start,
    // so it may only wait out the passes by which it started after the first
    // (a thread a loaded machine starts late), none of its own beyond them.
    const auto lateBy =
        static_cast<unsigned>(std::ceil((secondStart - firstStart) / DeviceLockFile::kPassSeconds));
    EXPECT_LE(countLines(log, "Device lock waiting"), 21u + lateBy);
    EXPECT_GE(countLines(log, "Device lock waiting"), 1u);
    EXPECT_TRUE(rig.hostFrames(kUsbLocation).empty());
}

TEST_F(TransactionTest, StaleLockFromADeadProcessDoesNotDelay) {
    std::filesystem::create_directories(*DeviceLockFile::folderPath());
    {
        test::LockHolderProcess holder(markerPath());
        ASSERT_TRUE(holder.holding());
    }
    ASSERT_TRUE(std::filesystem::exists(markerPath()));
    testing::internal::CaptureStdout();
    Data read;
    EXPECT_EQ(keyboard->CMD_ReadROM(5, read), AppError::NoError);
    EXPECT_EQ(countLines(testing::internal::GetCapturedStdout(), "Device lock waiting"), 0u);
    EXPECT_FALSE(std::filesystem::exists(markerPath()));
}

// ---- keyboard commands: the exact frames

struct FrameCase {
    const char* name;
    std::function<AppError(KalveroKeyboard&, Data&)> command;
    AppError result;
    std::vector<std::uint8_t> frameStart;  // bytes 0 on; the rest of the 65 must be 0
    std::size_t readSize;
};
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyboardFrameTest : public TransactionTest,
                          public ::testing::WithParamInterface<FrameCase> {};

TEST_P(KeyboardFrameTest, SendsExactlyThisFrame) {
    const FrameCase& c = GetParam();
    Data read{0xEE};
    EXPECT_EQ(c.command(*keyboard, read), c.result);
    EXPECT_EQ(read.size(), c.readSize);
    const auto frames = rig.hostFrames(kUsbLocation);
    if (c.frameStart.empty()) {
        EXPECT_TRUE(frames.empty());
        return;
    }
    ASSERT_EQ(frames.size(), 1u);
    Data expected(65, 0);
    std::copy(c.frameStart.begin(), c.frameStart.end(), expected.begin());
    EXPECT_EQ(frames[0], expected);
}

Data tenBytes() {
    return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
}

INSTANTIATE_TEST_SUITE_P(Commands, KeyboardFrameTest,
                         ::
                             testing::Values(FrameCase{"RegistSettingIsGeneralRequestOne",
                                                       [](KalveroKeyboard& k, Data&) {
                                                           return k.CMD_RegistSetting();
                                                       },
                                                       AppError::NoError,
                                                       {0, 0xAA, 0xAA, 0xC0, 0, 1, 1},
                                                       1},
                                             FrameCase{"ReadRom",
                                                       [](KalveroKeyboard& k, Data& r) {
                                                           return k.CMD_ReadROM(40, r);
                                                       },
                                                       AppError::NoError,
                                                       {0, 0xAA, 0xAA, 0xC1, 0, 1, 40},
                                                       32},
                                             FrameCase{"WriteRomPadsTheWholePage",
                                                       [](KalveroKeyboard& k, Data&) {
                                                           return k.CMD_WriteROM(40, tenBytes());
                                                       },
                                                       AppError::NoError,
                                                       {0, 0xAA, 0xAA, 0xC2, 0, 0x21, 40, 1, 2, 3,
                                                        4, 5, 6, 7, 8, 9, 10},
                                                       1},
                                             FrameCase{"WriteRomOfMoreThanAPage",
                                                       [](KalveroKeyboard& k, Data&) {
                                                           return k.CMD_WriteROM(40, Data(33, 1));
                                                       },
                                                       AppError::BadParam,
                                                       {},
                                                       1},
                                             FrameCase{"KeyStatusItem",
                                                       [](KalveroKeyboard& k, Data& r) {
                                                           return k.CMD_ReadRAM(12, r);
                                                       },
                                                       AppError::NoError,
                                                       {0, 0xAA, 0xAA, 0xC3, 0, 1, 12},
                                                       24},
                                             FrameCase{"CounterItem",
                                                       [](KalveroKeyboard& k, Data& r) {
                                                           return k.CMD_ReadRAM(130, r);
                                                       },
                                                       AppError::NoError,
                                                       {0, 0xAA, 0xAA, 0xC3, 0, 1, 130},
                                                       32},
                                             FrameCase{"BatteryItem",
                                                       [](KalveroKeyboard& k, Data& r) {
                                                           return k.CMD_ReadRAM(159, r);
                                                       },
                                                       AppError::NoError,
                                                       {0, 0xAA, 0xAA, 0xC3, 0, 1, 159},
                                                       1},
                                             FrameCase{"ItemNeverRead",
                                                       [](KalveroKeyboard& k, Data& r) {
                                                           return k.CMD_ReadRAM(153, r);
                                                       },
                                                       AppError::NoError,
                                                       {},
                                                       0},
                                             FrameCase{"OtherItemNeverRead",
                                                       [](KalveroKeyboard& k, Data& r) {
                                                           return k.CMD_ReadRAM(155, r);
                                                       },
                                                       AppError::NoError,
                                                       {},
                                                       0},
                                             FrameCase{"ItemBeyondOneByte",
                                                       [](
                                                           KalveroKeyboard& k,
                                                           Data& r) { return k.CMD_ReadRAM(256, r); },
                                                       AppError::BadParam,
                                                       {},
                                                       0},
                                             FrameCase{"NegativeItem",
                                                       [](
                                                           KalveroKeyboard& k,
                                                           Data& r) { return k.CMD_ReadRAM(-1, r); },
                                                       AppError::BadParam,
                                                       {},
                                                       0},
                                             FrameCase{"PageBeyondOneByte",
                                                       [](
                                                           KalveroKeyboard& k,
                                                           Data& r) { return k.CMD_ReadROM(300, r); },
                                                       AppError::BadParam,
                                                       {},
                                                       32},
                                             FrameCase{"RequestBeyondOneByte",
                                                       [](KalveroKeyboard& k, Data&) {
                                                           return k.CMD_GeneralRequest(256);
                                                       },
                                                       AppError::BadParam,
                                                       {},
                                                       1},
                                             FrameCase{"FirmwareBlock",
                                                       [](KalveroKeyboard& k, Data&) {
                                                           const Data block{9, 8, 7};
                                                           return k.CMD_SendFwData(300, block);
                                                       },
                                                       // The keyboard firmware does not know 0xE2
                                                       // outside its updater.
                                                       AppError::RecvErrorStore,
                                                       {0, 0xAA, 0xAA, 0xE2, 0, 5, 0x2C, 0x01, 9, 8,
                                                        7},
                                                       1},
                                             FrameCase{"FirmwareBlockTooLong",
                                                       [](KalveroKeyboard& k, Data&) {
                                                           return k.CMD_SendFwData(1, Data(58, 0));
                                                       },
                                                       AppError::BadParam,
                                                       {},
                                                       1},
                                             FrameCase{"StartUpdate",
                                                       [](KalveroKeyboard& k, Data&) {
                                                           return k.CMD_StartUpdate(0x012345,
                                                                                    0xBEEF);
                                                       },
                                                       AppError::RecvErrorStore,
                                                       {0, 0xAA, 0xAA, 0xE1, 0, 8, 0x45, 0x23, 0x01,
                                                        0, 0xEF, 0xBE, 0, 0},
                                                       1}),
                         [](const ::testing::TestParamInfo<FrameCase>& info) {
                             return info.param.name;
                         });

TEST_F(TransactionTest, BatteryItemOfLengthZeroIsNeverRead) {
    keyboard->setQ3Api_batteryInfoMemoryLength(0);
    Data read{1};
    EXPECT_EQ(keyboard->CMD_ReadRAM(159, read), AppError::NoError);
    EXPECT_TRUE(read.empty());
    EXPECT_TRUE(rig.hostFrames(kUsbLocation).empty());
}

TEST_F(TransactionTest, CommandsWithoutAnOpenDeviceSendNothing) {
    keyboard->hidClose();
    Data read;
    EXPECT_EQ(keyboard->CMD_ReadROM(5, read), AppError::NoError);
    EXPECT_EQ(read, Data(32, 0));
    EXPECT_EQ(keyboard->CMD_ReadRAM(12, read), AppError::NoError);
    EXPECT_EQ(read, Data(24, 0));
    EXPECT_EQ(keyboard->CMD_StartEnd(KalveroDevice::eAppStEd::start), AppError::NoError);
    EXPECT_TRUE(rig.hostFrames(kUsbLocation).empty());
}

TEST_F(TransactionTest, DeviceInformationThroughTheSimulator) {
    keyboard->hidClose();
    KalveroDevice::Text model;
    KalveroDevice::Text version;
    KalveroDevice::Text compare;
    EXPECT_EQ(keyboard->kkGetKeyBoardInfo(kUsbLocation, model, version, compare),
              AppError::NoError);
    EXPECT_EQ(model, "Q4HA1E");
    EXPECT_EQ(version, "01.05");
    EXPECT_EQ(compare, "010005");
    EXPECT_FALSE(keyboard->hidIsOpened());

    EXPECT_EQ(keyboard->kkGetKeyBoardInfo(0x7777, model, version, compare), AppError::Error);
    EXPECT_EQ(model, "");
}

// ---- the plain entry

TEST_F(TransactionTest, PlainEntryAnswersTheInterface) {
    keyboard->hidClose();
    auto entry = std::make_shared<DeviceEntry>();
    std::shared_ptr<IDeviceEntry> asEntry = entry;
    EXPECT_EQ(asEntry->deviceType(), DeviceType::Unknown);
    EXPECT_FALSE(asEntry->isEnable());
    EXPECT_EQ(asEntry->modelNumber(), "");
    EXPECT_EQ(asEntry->getDeviceInfo(kUsbLocation), AppError::NoError);
    EXPECT_EQ(asEntry->modelNumber(), "Q4HA1E");
    EXPECT_EQ(asEntry->firmwareVersionCompare(), "010005");

    ASSERT_EQ(asEntry->hidOpen(kUsbLocation), AppError::NoError);
    EXPECT_EQ(asEntry->CMD_RegistSetting(), AppError::NoError);
    EXPECT_EQ(rig.hostFrames(kUsbLocation).back()[3], KalveroDevice::CMDC_SAVESETTING);
    EXPECT_EQ(asEntry->close(true), AppError::NoError);
    EXPECT_TRUE(asEntry->hidIsOpened());
    asEntry->hidClose();
    EXPECT_FALSE(asEntry->hidIsOpened());
}

}  // namespace
}  // namespace kalvero
