// Runs without a session bus (the test environment clears its address).
#include <gtest/gtest.h>

#include "IpcProbeProcess.h"
#include "platform/ipc/BundleIdentifier.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/ipc/ProgramInstance.h"
#include "support/HangWatch.h"
#include "support/OddFile.h"
#include "support/TestApplication.h"

namespace kalvero::platform {
namespace {

TEST(WithoutSessionBus, NotificationsDoNothingAndSaySo) {
    kalvero::test::coreApplication();
    auto& center = DistributedNotificationCenter::defaultCenter();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(center.post("AppLaunchNotification", {{"DeviceLocation", "1"}}));
    EXPECT_EQ(center.addObserver("AppLaunchNotification", [](auto&, auto&) {}),
              DistributedNotificationCenter::kNoObserver);
    EXPECT_FALSE(center.post("AppLaunchNotification"));
    const std::string log = testing::internal::GetCapturedStdout();
    // Said once, however often the layer is used.
    EXPECT_NE(log.find("No D-Bus session bus"), std::string::npos) << log;
    EXPECT_EQ(log.find("No D-Bus session bus"), log.rfind("No D-Bus session bus")) << log;
}

TEST(WithoutSessionBus, TheLockFileTellsTheRunningInstance) {
    EXPECT_FALSE(ProgramInstance::isRunning(BundleIdentifier::kQ3));
    {
        test::IpcProbeProcess q3(BundleIdentifier::kQ3);
        ASSERT_EQ(q3.claim(), "First");
        EXPECT_TRUE(ProgramInstance::isRunning(BundleIdentifier::kQ3));
        ProgramInstance second(BundleIdentifier::kQ3);
        EXPECT_EQ(second.claim(), ProgramInstance::Claim::AlreadyRunning);
        // Checking does not take the lock away from the holder.
        EXPECT_TRUE(ProgramInstance::isRunning(BundleIdentifier::kQ3));
    }
    // The holder ended (as a crashed one would): the file stays, the lock does not.
    EXPECT_FALSE(ProgramInstance::isRunning(BundleIdentifier::kQ3));
    ProgramInstance first(BundleIdentifier::kQ3);
    EXPECT_EQ(first.claim(), ProgramInstance::Claim::First);
    EXPECT_EQ(first.claim(), ProgramInstance::Claim::First);
    EXPECT_TRUE(ProgramInstance::isRunning(BundleIdentifier::kQ3));
    test::IpcProbeProcess other(BundleIdentifier::kQ3);
    EXPECT_EQ(other.claim(), "AlreadyRunning");
}

TEST(WithoutSessionBus, APipeInPlaceOfTheLockFileIsLookedAtWithoutWaiting) {
    const test::HangWatch watch("looking at a pipe as the lock file");
    const test::OddFile pipe(test::OddKind::Fifo,
                             ProgramInstance::lockFilePath(BundleIdentifier::kVoziduv));
    EXPECT_FALSE(ProgramInstance::isRunning(BundleIdentifier::kVoziduv));
}

}  // namespace
}  // namespace kalvero::platform
