#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <future>
#include <thread>

#include "CommonSource/Device/DeviceRig.h"
#include "CommonSource/Device/KalveroKeyboard.h"
#include "platform/core/MainThread.h"
#include "platform/core/Pump.h"
#include "support/TestApplication.h"

namespace kalvero {
namespace {

using devsim::FaultKind;
using test::kUsbLocation;
using Data = HidDevice::Data;

// These tests run with a Qt application, so that the test thread is the main
// thread: its waits keep the event loop turning, as in the programs.
class ConcurrencyTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { kalvero::test::coreApplication(); }

    void SetUp() override {
        ASSERT_TRUE(platform::isMainThread());
        ASSERT_EQ(keyboard->hidOpen(kUsbLocation), AppError::NoError);
    }

    // Every command frame the device saw is followed by its own answer before
    // the next frame: the device never had two commands at once.
    void expectNoInterleaving() {
        const auto records = rig.device(kUsbLocation)->frameLog().records();
        ASSERT_EQ(records.size() % 2, 0u);
        for (std::size_t i = 0; i + 1 < records.size(); i += 2) {
            ASSERT_TRUE(records[i].fromHost) << i;
            ASSERT_FALSE(records[i + 1].fromHost) << i;
            EXPECT_EQ(records[i].bytes[3], records[i + 1].bytes[2]) << i;
        }
    }

    test::DeviceRig rig;
    std::shared_ptr<KalveroKeyboard> keyboard = std::make_shared<KalveroKeyboard>();
};

TEST_F(ConcurrencyTest, TwoThreadsOnOneObjectBothReachTheDevice) {
    constexpr int kCommands = 40;
    const auto reader = [&](int page) {
        int good = 0;
        for (int i = 0; i < kCommands; ++i) {
            Data read;
            if (keyboard->CMD_ReadROM(page, read) == AppError::NoError &&
                read == rig.romPage(kUsbLocation, page)) {
                ++good;
            }
        }
        return good;
    };
    auto first = std::async(std::launch::async, reader, 0);
    auto second = std::async(std::launch::async, reader, 40);
    EXPECT_EQ(first.get(), kCommands);
    EXPECT_EQ(second.get(), kCommands);
    EXPECT_EQ(rig.hostFrames(kUsbLocation).size(), 2u * kCommands);
    expectNoInterleaving();
}

TEST_F(ConcurrencyTest, MainThreadCommandWaitsForAWorkerWhoseCommandIsUnderWay) {
    // The keyboard takes the worker's frame only once the main thread, through
    // another object at the same location, is waiting for the device too.
    KalveroKeyboard other;
    ASSERT_EQ(other.hidOpen(kUsbLocation), AppError::NoError);
    std::promise<void> holding;
    std::promise<void> letGo;
    std::atomic<bool> released{false};
    const auto release = [&] {
        if (!released.exchange(true)) {
            letGo.set_value();
        }
    };
    std::thread device([&] {
        rig.device(kUsbLocation)->withModel([&](devsim::DeviceModel&) {
            holding.set_value();
            letGo.get_future().wait();
        });
    });
    holding.get_future().wait();
    Data workerRead;
    auto worker =
        std::async(std::launch::async, [&] { return keyboard->CMD_ReadROM(5, workerRead); });
    // The worker holds the location once its marker is there. The device is
    // let go only inside the main thread's wait below.
    const bool underWay = test::waitForPath(*keyboard->lockfile()->filePath());
    if (underWay) {
        platform::runOnMain(release);
    } else {
        release();
    }
    Data mainRead;
    const AppError mainResult = other.CMD_ReadROM(40, mainRead);
    release();
    device.join();
    EXPECT_TRUE(underWay);
    EXPECT_EQ(mainResult, AppError::NoError);
    EXPECT_EQ(worker.get(), AppError::NoError);
    EXPECT_EQ(workerRead, rig.romPage(kUsbLocation, 5));
    EXPECT_EQ(mainRead, rig.romPage(kUsbLocation, 40));
    expectNoInterleaving();
}

TEST_F(ConcurrencyTest, MainThreadWaitOnAWorkerCommandKeepsTheEventLoopTurning) {
    // The worker's first attempt goes unanswered: it holds the device for
    // seconds, and the main thread waits for it meanwhile.
    rig.addFault(kUsbLocation, FaultKind::NoReply, 2);
    std::atomic<bool> eventHandled{false};
    Data workerRead;
    auto worker =
        std::async(std::launch::async, [&] { return keyboard->CMD_ReadROM(5, workerRead); });
    while (rig.hostFrames(kUsbLocation).empty()) {
        std::this_thread::yield();
    }
    platform::runOnMain([&] { eventHandled = true; });
    Data mainRead;
    EXPECT_EQ(keyboard->CMD_ReadROM(40, mainRead), AppError::NoError);
    EXPECT_TRUE(eventHandled);
    EXPECT_EQ(worker.get(), AppError::NoError);
}

TEST_F(ConcurrencyTest, CommandStartedFromAnEventDuringAMainThreadCommandCannotDeadlock) {
    // While the main thread waits for a reply (the first attempt goes
    // unanswered) it handles events; one of them issues a command on the same
    // object.
    rig.addFault(kUsbLocation, FaultKind::NoReply, 2);
    std::optional<AppError> nested;
    platform::runOnMain([&] {
        Data read;
        nested = keyboard->CMD_ReadROM(40, read);
    });
    Data read;
    EXPECT_EQ(keyboard->CMD_ReadROM(5, read), AppError::NoError);
    EXPECT_EQ(read, rig.romPage(kUsbLocation, 5));
    ASSERT_TRUE(nested.has_value());
    EXPECT_EQ(*nested, AppError::DeviceWriteTimeout);
    EXPECT_EQ(rig.hostFrames(kUsbLocation).size(), 3u);
}

}  // namespace
}  // namespace kalvero
