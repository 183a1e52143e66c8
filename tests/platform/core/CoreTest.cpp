/*
 * Exercises scaled time, the main thread's event loop, wake-ups, notifications, a serial work
 * queue, folder lookup and temporary folders. Tests on the MainLoop fixture have a Qt event loop
 * on the test's own thread, and a call posted from a worker runs only once that thread pumps.
 * Workers report back through atomics or posted calls, and they are joined before the locals they
 * captured go out of scope. Scaled durations run at 0.05 real seconds to the scaled second.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Folders.h"
#include "platform/core/MainThread.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Pump.h"
#include "platform/core/SerialQueue.h"
#include "platform/core/TempFolder.h"
#include "support/QtMainLoop.h"

namespace kalvero::platform {
namespace {

// Each test that needs the main loop runs with the test's Qt application.
using MainLoop = kalvero::test::QtMainLoop;
using kalvero::test::pumpUntil;

// For what must happen: a few scaled seconds, and at least half a minute of
// real time on a loaded machine.
constexpr kalvero::test::WaitBound kMustHappen{5.0, std::chrono::seconds(30)};

// The time the calling thread has spent on a processor and waiting in the
// run queue for one, from the kernel's account of it.
std::chrono::nanoseconds runnableSoFar() {
    // The first two fields are both in nanoseconds, so they add up directly. The path names the
    // calling thread, so two readings can be compared only when the same thread takes both.
    std::ifstream stat("/proc/thread-self/schedstat");
    std::int64_t onProcessor = 0;
    std::int64_t queued = 0;
    stat >> onProcessor >> queued;
    EXPECT_TRUE(stat) << "no scheduler statistics";
    return std::chrono::nanoseconds(onProcessor + queued);
}

TEST(Clock, ScaledWaitsFinishInMilliseconds) {
    EXPECT_DOUBLE_EQ(Clock::timeScale(), 0.05);  // set for every test by the build
    const auto start = std::chrono::steady_clock::now();
    const auto runnableBefore = runnableSoFar();
    const double scaledStart = Clock::now();
    // At scale 0.05 this is 100 real milliseconds, a fifth of the 500 allowed asleep below.
    Clock::sleep(2.0);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Asleep: the time neither running nor waiting to run, which a loaded
    // machine cannot stretch.
    const auto asleep = elapsed - (runnableSoFar() - runnableBefore);
    EXPECT_GE(elapsed, Clock::toReal(2.0));
    EXPECT_LT(asleep, std::chrono::milliseconds(500));
    EXPECT_GE(Clock::now() - scaledStart, 2.0);
    // Negative and not-a-number durations come out as zero, not as a negative or undefined count.
    EXPECT_EQ(Clock::toReal(-1).count(), 0);
    EXPECT_EQ(Clock::toReal(std::nan("")).count(), 0);
}

TEST_F(MainLoop, PumpRunsTimersAndPostedCallsAndReturnsEarly) {
    ASSERT_TRUE(isMainThread());
    bool timerFired = false;
    bool callRan = false;
    QTimer::singleShot(0, [&] { timerFired = true; });
    runOnMain([&] { callRan = true; });
    EXPECT_FALSE(callRan);  // queued, not run inline
    EXPECT_TRUE(pumpUntil([&] { return timerFired && callRan; }, kMustHappen));

    // A call posted from another thread ends a long pump as soon as it is handled.
    std::atomic<bool> posted{false};
    std::thread other([&] { runOnMain([&] { posted = true; }); });
    const double before = Clock::now();
    // The loop repeats because another event may end a pump early. If the posted call did not end
    // it, one pump would last the full 50 scaled seconds, 2.5 real ones, and the last check would
    // fail.
    while (!posted && Clock::now() - before < 50) {
        pump(50);
    }
    other.join();
    EXPECT_TRUE(posted);
    EXPECT_LT(Clock::now() - before, 50);
}

TEST_F(MainLoop, PumpOnAWorkerWakesOnWakePumps) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
        EXPECT_FALSE(isMainThread());
        const double before = Clock::now();
        pump(100);  // one hundred scaled seconds: one real second
        EXPECT_LT(Clock::now() - before, 90);
        done = true;
    });
    // The wake is repeated because one sent before the worker has entered its pump may not end
    // that pump.
    while (!done) {
        wakePumps();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    worker.join();
}

TEST(Pump, AWakeUpBeforeTheWaitIsNotMissed) {
    std::thread worker([] {
        // The count is taken before the wake, so pumpAfter can tell that it has moved on since and
        // return at once instead of waiting out the 100 scaled seconds.
        const std::uint64_t seen = wakeCount();
        wakePumps();  // input arrives between the check and the wait
        const double before = Clock::now();
        pumpAfter(seen, 100);
        EXPECT_LT(Clock::now() - before, 50);
    });
    worker.join();
}

TEST_F(MainLoop, RunOnMainAndWaitFromAWorker) {
    std::atomic<bool> ranOnMain{false};
    std::thread worker([&] { runOnMainAndWait([&] { ranOnMain = isMainThread(); }); });
    // The main thread has to pump before it joins: the worker is blocked until its call has run
    // here, so joining first would deadlock.
    EXPECT_TRUE(pumpUntil([&] { return ranOnMain.load(); }, kMustHappen));
    worker.join();
}

TEST_F(MainLoop, NotificationsReachObserversOnTheMainThread) {
    NotificationCenter center;
    // No lock is needed, since the observers that append to it run on the main thread, which also
    // reads it.
    std::vector<std::string> seen;
    const auto first =
        center.addObserver("pluginOffClose", [&](const std::string& name, const UserInfo& info) {
            seen.push_back(name + ":" + (info.count("k") ? info.at("k") : ""));
        });
    center.addObserver("other", [&](const std::string&, const UserInfo&) { seen.push_back("x"); });
    // A post from the main thread delivers before it returns, so the result can be checked without
    // pumping.
    center.post("pluginOffClose", {{"k", "v"}});
    ASSERT_EQ(seen, std::vector<std::string>{"pluginOffClose:v"});

    std::thread poster([&] { center.post("pluginOffClose"); });
    poster.join();
    EXPECT_EQ(seen.size(), 1u);  // queued to the main thread
    EXPECT_TRUE(pumpUntil([&] { return seen.size() == 2; }, kMustHappen));

    center.removeObserver(first);
    center.post("pluginOffClose");
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(MainLoop, AnObserverMayRemoveAnotherDuringDelivery) {
    NotificationCenter center;
    int secondCalls = 0;
    NotificationCenter::ObserverId second = 0;
    // The observer reads `second` when it is called, not when it is added, so it sees the id
    // assigned just below. Delivery follows the order of adding; going through a copied list
    // without checking for removals would still call the second observer and count 1.
    center.addObserver("n",
                       [&](const std::string&, const UserInfo&) { center.removeObserver(second); });
    second = center.addObserver("n", [&](const std::string&, const UserInfo&) { ++secondCalls; });
    center.post("n");
    EXPECT_EQ(secondCalls, 0);
}

TEST(SerialQueue, SyncFromTwoThreadsNeverInterleaves) {
    SerialQueue queue("test queue");
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> runs{0};
    auto task = [&] {
        // fetch_add returns the value before the addition, so anything but 0 means another task is
        // inside. The sleep widens the window in which an overlap would show.
        if (inside.fetch_add(1) != 0) {
            ++overlaps;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        inside.fetch_sub(1);
        ++runs;
    };
    auto caller = [&] {
        for (int i = 0; i < 50; ++i) {
            queue.sync(task);
        }
    };
    std::thread a(caller);
    std::thread b(caller);
    a.join();
    b.join();
    // Two callers with 50 tasks each; sync returns after its task has run, so joining the threads
    // is enough to have them all counted.
    EXPECT_EQ(runs, 100);
    EXPECT_EQ(overlaps, 0);
}

TEST(SerialQueue, RunsInOrderAndSyncFromItsOwnWorkerRunsInline) {
    // Declared outside the block so that it outlives the queue, whose destructor still runs a task
    // that writes to it.
    std::vector<int> order;
    {
        SerialQueue queue("order");
        for (int i = 0; i < 5; ++i) {
            queue.async([&order, i] { order.push_back(i); });
        }
        bool nestedRan = false;
        queue.sync([&] {
            EXPECT_TRUE(queue.isCurrent());
            // Queued behind the task that is waiting for it, this call would never run, so it must
            // run inline.
            queue.sync([&] { nestedRan = true; });
        });
        EXPECT_TRUE(nestedRan);
        EXPECT_FALSE(queue.isCurrent());
        queue.async([&order] { order.push_back(5); });
    }  // the destructor runs what is queued
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(Folders, FollowTheEnvironment) {
    const std::string root = std::getenv("KALVERO_TEST_ROOT");
    EXPECT_EQ(Folders::userApplicationSupport(), root + "/data");
    EXPECT_EQ(Folders::sharedFolder(), root + "/data/Danovik/KALVERO_Software");

    ::setenv("XDG_DATA_DIRS", "/opt/one/:/opt/two", 1);
    // The first entry of the list is used and its trailing slash dropped, so "/opt/one/:/opt/two"
    // gives paths below "/opt/one".
    EXPECT_EQ(Folders::computerSharedFolder(), "/opt/one/Danovik/KALVERO_Software");
    EXPECT_EQ(Folders::olderComputerFolder(), "/opt/one/Danovik/KALVERO");
    EXPECT_EQ(Folders::olderProgramFolder(), root + "/data/Danovik/KALVERO");
    ::unsetenv("XDG_DATA_DIRS");
    // With the variable unset the first default of the XDG rules applies. The changed answer also
    // shows that the environment is read again on a later call.
    EXPECT_EQ(Folders::computerSharedFolder(), "/usr/local/share/Danovik/KALVERO_Software");

    ::setenv("KALVERO_RESOURCES", "/somewhere/res", 1);
    EXPECT_EQ(Folders::resources(), "/somewhere/res");
}

TEST(TempFolder, IsPrivateAndRemovedWithItsContent) {
    std::string path;
    {
        TempFolder folder;
        ASSERT_TRUE(folder.valid());
        path = folder.path();
        const auto perms = std::filesystem::status(path).permissions();
        // The mask drops special bits such as set-user-ID; what remains must be exactly 0700.
        EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
        // A member makes the folder non-empty, so removing it has to take the content along.
        std::ofstream(path + "/member.xml") << "x";
        TempFolder other;
        EXPECT_NE(other.path(), path);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace kalvero::platform
