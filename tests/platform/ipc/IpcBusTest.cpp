// Runs under dbus-run-session: a private session bus for this test.
#include <gtest/gtest.h>

#include <vector>

#include "IpcProbeProcess.h"
#include "platform/core/Pump.h"
#include "platform/ipc/BundleIdentifier.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/ipc/ProgramInstance.h"
#include "support/QtMainLoop.h"

namespace kalvero::platform {
namespace {

using SessionBusTest = test::QtMainLoop;
using test::pumpUntil;

struct Received {
    std::string name;
    UserInfo userInfo;
    bool onMainThread = false;
};

TEST_F(SessionBusTest, NotificationFromAnotherProcessArrivesWholeOnTheMainThread) {
    auto& center = DistributedNotificationCenter::defaultCenter();
    std::vector<Received> received;
    int otherName = 0;
    const auto id = center.addObserver("ChangeDeviceNameNotification",
                                       [&](const std::string& name, const UserInfo& info) {
                                           received.push_back({name, info, isMainThread()});
                                       });
    const auto other = center.addObserver(
        "AppLaunchNotification", [&](const std::string&, const UserInfo&) { ++otherName; });
    ASSERT_NE(id, DistributedNotificationCenter::kNoObserver);

    const UserInfo sent = {{"DeviceLocation", "18874368"},
                           {"DeviceName", "Kalvero Q4 \xC3\xBC & = ;\nsecond line"},
                           {"", "empty key"}};
    QStringList arguments{"ChangeDeviceNameNotification"};
    for (const auto& [key, value] : sent) {
        arguments << QString::fromStdString(key + "=" + value);
    }
    ASSERT_TRUE(test::IpcProbeProcess::post(arguments));

    // Scaled time: 1000 s here are at most 10 real seconds.
    ASSERT_TRUE(pumpUntil([&] { return !received.empty(); }, 1000));
    EXPECT_EQ(received.front().name, "ChangeDeviceNameNotification");
    EXPECT_EQ(received.front().userInfo, sent);
    EXPECT_TRUE(received.front().onMainThread);
    EXPECT_EQ(otherName, 0);

    // A removed observer hears nothing more; a post of this process reaches
    // this process's observers too, with an empty dictionary.
    center.removeObserver(id);
    ASSERT_TRUE(center.post("AppLaunchNotification"));
    ASSERT_TRUE(pumpUntil([&] { return otherName == 1; }, 1000));
    ASSERT_TRUE(center.post("ChangeDeviceNameNotification", {{"DeviceName", "x"}}));
    // The bus keeps one sender's signals in order: once the next post is
    // heard, the one before it has had its chance.
    ASSERT_TRUE(center.post("AppLaunchNotification"));
    ASSERT_TRUE(pumpUntil([&] { return otherName == 2; }, 1000));
    EXPECT_EQ(received.size(), 1u);
    center.removeObserver(other);
}

TEST_F(SessionBusTest, SecondInstanceOfAProgramIsDetected) {
    EXPECT_FALSE(ProgramInstance::isRunning(BundleIdentifier::kVoziduv));
    {
        test::IpcProbeProcess hub(BundleIdentifier::kVoziduv);
        ASSERT_EQ(hub.claim(), "First");
        EXPECT_TRUE(ProgramInstance::isRunning(BundleIdentifier::kVoziduv));
        EXPECT_FALSE(ProgramInstance::isRunning(BundleIdentifier::kQ3));

        ProgramInstance second(BundleIdentifier::kVoziduv);
        EXPECT_EQ(second.claim(), ProgramInstance::Claim::AlreadyRunning);
    }
    // The first instance has ended: its name and lock are free again.
    EXPECT_FALSE(ProgramInstance::isRunning(BundleIdentifier::kVoziduv));
    ProgramInstance next(BundleIdentifier::kVoziduv);
    EXPECT_EQ(next.claim(), ProgramInstance::Claim::First);
    EXPECT_TRUE(ProgramInstance::isRunning(BundleIdentifier::kVoziduv));
    test::IpcProbeProcess late(BundleIdentifier::kVoziduv);
    EXPECT_EQ(late.claim(), "AlreadyRunning");
}

// What the suite's rename notification may carry.
PayloadLimits renameLimits() {
    PayloadLimits limits;
    limits.keys = 2;
    limits.valueLength = {{"DeviceLocation", 20}, {"DeviceName", 32}};
    limits.otherLength = 32;
    return limits;
}

TEST_F(SessionBusTest, AnOversizedNotificationIsDroppedBeforeItIsReadAndLoggedOnce) {
    auto& center = DistributedNotificationCenter::defaultCenter();
    std::vector<UserInfo> received;
    const auto id = center.addObserver(
        "ChangeDeviceNameNotification",
        [&](const std::string&, const UserInfo& info) { received.push_back(info); },
        renameLimits());
    ASSERT_NE(id, DistributedNotificationCenter::kNoObserver);
    const std::string ue = "\xC3\xBC";  // one character, two bytes
    std::string longestName;
    for (int i = 0; i < 32; ++i) {
        longestName += ue;
    }
    struct Case {
        QStringList post;
        bool delivered;
    };
    const std::vector<Case> cases = {
        {{"DeviceLocation=-9223372036854775808",
          QString::fromStdString("DeviceName=" + longestName)},
         true},
        {{"DeviceLocation=1", "DeviceName=x", "third=1"}, false},
        {{"DeviceLocation=" + QString(21, '1')}, false},
        {{QString::fromStdString("DeviceName=" + longestName + "x")}, false},
        // A key the notification does not define counts and is held to the
        // longest text; within both it passes as it is.
        {{"DeviceName=x", "unknown=" + QString(32, 'u')}, true},
        {{"DeviceName=x", "unknown=" + QString(33, 'u')}, false},
    };
    testing::internal::CaptureStdout();
    for (const Case& c : cases) {
        ASSERT_TRUE(
            test::IpcProbeProcess::post(QStringList{"ChangeDeviceNameNotification"} + c.post));
    }
    // A flood from one sender, long texts then many keys: one line. Two are
    // enough to show the once per sender; each costs the sanitizer builds
    // many seconds on a busy machine.
    ASSERT_TRUE(test::IpcProbeProcess::flood("ChangeDeviceNameNotification", 2));
    // Delivered in order: the last post marks that everything before it was handled.
    ASSERT_TRUE(center.post("ChangeDeviceNameNotification", {{"DeviceName", "last"}}));
    ASSERT_TRUE(pumpUntil(
        [&] { return !received.empty() && received.back().at("DeviceName") == "last"; }, 6000));
    const std::string log = testing::internal::GetCapturedStdout();
    center.removeObserver(id);

    std::size_t expected = 0;
    for (const Case& c : cases) {
        expected += c.delivered ? 1 : 0;
    }
    EXPECT_EQ(received.size(), expected + 1);
    EXPECT_EQ(received.front().at("DeviceName"), longestName);
    // Five senders had oversized notifications dropped: the four single
    // posts and the flood.
    std::size_t lines = 0;
    for (auto at = log.find("Dropped an oversized"); at != std::string::npos;
         at = log.find("Dropped an oversized", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 5u) << log;
}

}  // namespace
}  // namespace kalvero::platform
