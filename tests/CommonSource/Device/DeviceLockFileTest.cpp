/*
 * Checks the lock that keeps two users off one device: a marker file named after the device's
 * location, in a folder common to all locations. Other processes are played by LockHolderProcess,
 * other users in this process by a second thread or a second lock object. A marker counts as taken
 * only while someone holds it, so its mere existence blocks nobody. wait() returns no value when
 * the location is free and an error when it stays taken; lock() takes it and unlock() removes the
 * marker.
 */
#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>

#include "CommonSource/Device/DeviceLockFile.h"
#include "CommonSource/Device/DeviceLockFirmupdate.h"
#include "CommonSource/Device/LockHolderProcess.h"
#include "CommonSource/Device/LogLines.h"
#include "platform/core/Clock.h"
#include "support/HangWatch.h"
#include "support/LogWatch.h"
#include "support/OddFile.h"
#include "support/QtMainLoop.h"

namespace kalvero {
namespace {

using test::countLines;
namespace fs = std::filesystem;

constexpr std::int64_t kLocation = 1234567;

// Whether the thread `tid` of this process sleeps (it waits for a timer, a
// lock or a condition and has not been woken), as the kernel shows it.
bool threadSleeps(pid_t tid) {
    // The file reads like "123 (name) S ...". A thread name may itself contain ")", so the last
    // one is searched for, and the state letter stands two characters after it. If the thread is
    // gone the text is empty and the result is false.
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    const std::string text{std::istreambuf_iterator<char>(stat), std::istreambuf_iterator<char>()};
    // The state follows the thread's name, which is in parentheses.
    const std::size_t nameEnd = text.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < text.size() && text[nameEnd + 2] == 'S';
}

class DeviceLockFileTest : public ::testing::Test {
  protected:
    // The folder lies outside the fixture and survives a test, so it is removed on both sides.
    void SetUp() override { DeviceLockFile::deletefolder(); }
    void TearDown() override { DeviceLockFile::deletefolder(); }

    // Builds the same name as the lock does, so that a foreign holder and the lock meet at one
    // file.
    static std::string markerPath(const std::string& prefix = DeviceLockFile::kDevicePrefix) {
        return *DeviceLockFile::folderPath() + "/" + prefix + std::to_string(kLocation);
    }
    // For tests that place a marker themselves; lock() creates the folder on its own.
    static void createFolder() { fs::create_directories(*DeviceLockFile::folderPath()); }
};

TEST_F(DeviceLockFileTest, LockCreatesAnEmptyMarkerThatUnlockRemoves) {
    DeviceLockFile lock(kLocation);
    ASSERT_TRUE(lock.lock());
    ASSERT_TRUE(fs::exists(markerPath()));
    EXPECT_EQ(fs::file_size(markerPath()), 0u);
    EXPECT_TRUE(lock.isLock());
    lock.unlock();
    EXPECT_FALSE(fs::exists(markerPath()));
    EXPECT_FALSE(lock.isLock());
}

TEST_F(DeviceLockFileTest, MarkerLeftByADeadProcessBlocksNobody) {
    createFolder();
    {
        test::LockHolderProcess holder(markerPath());
        ASSERT_TRUE(holder.holding());
        // Killed instead of released, so the marker stays behind without a holder.
        holder.kill();
    }
    ASSERT_TRUE(fs::exists(markerPath()));

    DeviceLockFile lock(kLocation);
    EXPECT_FALSE(lock.isLock());
    testing::internal::CaptureStdout();
    EXPECT_FALSE(lock.wait().has_value());
    ASSERT_TRUE(lock.lock());
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(countLines(log, " Error: Device lock waiting...."), 0u) << log;
    lock.unlock();
    EXPECT_FALSE(fs::exists(markerPath()));
}

TEST_F(DeviceLockFileTest, WaitOnAWorkerThreadOutlastsALiveHolderAndReportsTheError) {
    createFolder();
    test::LockHolderProcess holder(markerPath());
    ASSERT_TRUE(holder.holding());
    DeviceLockFile lock(kLocation);
    EXPECT_TRUE(lock.isLock());

    testing::internal::CaptureStdout();
    const double start = platform::Clock::now();
    const auto result = std::async(std::launch::async, [&] { return lock.wait(); }).get();
    const double waited = platform::Clock::now() - start;
    const std::string log = testing::internal::GetCapturedStdout();

    EXPECT_EQ(result, DeviceLockError::LockStillPresent);
    EXPECT_EQ(countLines(log, " Error: Device lock waiting...."), 20u);
    // The 1 percent allowance absorbs timer rounding.
    EXPECT_GE(waited, DeviceLockFile::kWaitPasses * DeviceLockFile::kPassSeconds * 0.99);
}

TEST_F(DeviceLockFileTest, WaitEndsWhenTheHolderLetsGo) {
    createFolder();
    test::LockHolderProcess holder(markerPath());
    ASSERT_TRUE(holder.holding());
    DeviceLockFile lock(kLocation);

    test::LogWatch log;
    // The future's destructor waits for the thread, so even when an assertion ends the test early,
    // lock is not destroyed under it.
    auto waiting = std::async(std::launch::async, [&] { return lock.wait(); });
    // Let go once two passes have gone by, during the third.
    ASSERT_TRUE(log.waitFor(" Error: Device lock waiting....", 2));
    holder.release();
    EXPECT_FALSE(waiting.get().has_value());
}

TEST_F(DeviceLockFileTest, SecondThreadTakesTheLocationOnlyAfterTheFirstRemovedItsMarker) {
    DeviceLockFile first(kLocation);
    DeviceLockFile second(kLocation);
    ASSERT_TRUE(first.lock());
    std::atomic<bool> secondHolds{false};
    std::atomic<pid_t> secondThread{0};
    // Needs no atomic: it is read after join(), unlike the two above, which are read while the
    // thread runs.
    bool markerPresentWhenTaken = false;
    std::thread other([&] {
        secondThread = ::gettid();
        EXPECT_TRUE(second.lock());
        // If the first lock let go before removing its marker, that removal could delete the
        // marker the second had just taken, and this would be false.
        markerPresentWhenTaken = fs::exists(markerPath());
        secondHolds = true;
        second.unlock();
    });
    // Asleep, it has found the location taken and waits for it.
    EXPECT_TRUE(test::pumpUntil(
        [&] {
            const pid_t tid = secondThread;
            return secondHolds || (tid != 0 && threadSleeps(tid));
        },
        test::WaitBound{5.0, std::chrono::seconds(30)}));
    EXPECT_FALSE(secondHolds);
    first.unlock();
    other.join();
    EXPECT_TRUE(secondHolds);
    EXPECT_TRUE(markerPresentWhenTaken);
    EXPECT_FALSE(fs::exists(markerPath()));
}

TEST_F(DeviceLockFileTest, NestedLockOnTheSameThreadFailsInsteadOfDeadlocking) {
    DeviceLockFile outer(kLocation);
    DeviceLockFile inner(kLocation);
    DeviceLockFile otherDevice(kLocation + 1);
    ASSERT_TRUE(outer.lock());
    // The thread would be waiting for itself, so the error comes back instead. Another location is
    // not affected.
    EXPECT_EQ(inner.wait(), DeviceLockError::LockStillPresent);
    EXPECT_FALSE(inner.lock());
    EXPECT_TRUE(otherDevice.lock());
    otherDevice.unlock();
    outer.unlock();
    // The failed attempt left nothing behind, so the same object can take the lock now.
    EXPECT_TRUE(inner.lock());
    inner.unlock();
}

TEST_F(DeviceLockFileTest, FirmwareUpdateMarkerIsSeparateFromTheDeviceLock) {
    DeviceLockFirmupdate update(kLocation);
    ASSERT_TRUE(update.lock());
    EXPECT_TRUE(fs::exists(markerPath(DeviceLockFirmupdate::kFirmupdatePrefix)));
    EXPECT_TRUE(update.isLock());

    DeviceLockFile device(kLocation);
    // Both locks use the same location; the different prefix alone keeps their markers apart.
    EXPECT_FALSE(device.wait().has_value());
    EXPECT_TRUE(device.lock());
    device.unlock();

    update.unlock();
    EXPECT_FALSE(update.isLock());
    EXPECT_FALSE(fs::exists(markerPath(DeviceLockFirmupdate::kFirmupdatePrefix)));
}

TEST_F(DeviceLockFileTest, APipeInPlaceOfTheMarkerIsLookedAtWithoutWaiting) {
    const test::HangWatch watch("looking at a pipe as the marker");
    // Opening a pipe for reading normally blocks until a writer appears, which would hang
    // isLock().
    const test::OddFile pipe(test::OddKind::Fifo, markerPath());
    DeviceLockFile lock(kLocation);
    EXPECT_FALSE(lock.isLock());
}

TEST_F(DeviceLockFileTest, DeleteFolderRemovesEverythingAndToleratesNoFolder) {
    testing::internal::CaptureStdout();
    DeviceLockFile::deletefolder();
    createFolder();
    // The temporary stream closes at the end of this statement, so a marker with contents is on
    // disk before the folder is removed.
    std::ofstream(markerPath()).put('x');
    DeviceLockFile::deletefolder();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(fs::exists(*DeviceLockFile::folderPath()));
}

}  // namespace
}  // namespace kalvero
