// The hub program as a whole: it refuses to start without its defaults file
// and when another hub runs, before any window and without touching the
// shared folder.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/core/Folders.h"
#include "platform/ipc/BundleIdentifier.h"
#include "platform/ipc/ProgramInstance.h"

namespace kalvero {
namespace {

namespace fs = std::filesystem;

class HubProgram : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QCoreApplication>(argc, argv);
    }
    static void TearDownTestSuite() { app_.reset(); }
    void SetUp() override {
        std::error_code ec;
        fs::remove_all(*platform::Folders::sharedFolder(), ec);
    }

    // Runs the hub until it ends by itself; its exit code, or -1 when it
    // is still running after a generous bound (then it is stopped).
    static int run(const QProcessEnvironment& environment) {
        QProcess hub;
        hub.setProcessEnvironment(environment);
        hub.start(QString::fromLocal8Bit(std::getenv("KALVERO_HUB_PROGRAM")), {});
        if (!hub.waitForFinished(60000)) {
            hub.kill();
            hub.waitForFinished();
            return -1;
        }
        return hub.exitStatus() == QProcess::NormalExit ? hub.exitCode() : -2;
    }

    static inline std::unique_ptr<QCoreApplication> app_;
};

TEST_F(HubProgram, WithoutItsDefaultsFileTheHubEndsWithStatusZero) {
    const fs::path empty = fs::path(*platform::Folders::userApplicationSupport()) / "no-resources";
    fs::create_directories(empty);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KALVERO_RESOURCES", QString::fromStdString(empty.string()));
    EXPECT_EQ(run(environment), 0);
    EXPECT_FALSE(fs::exists(*platform::Folders::sharedFolder()));
}

TEST_F(HubProgram, ASecondHubEndsBeforeAnyWindowAndLeavesTheSharedFolder) {
    platform::ProgramInstance first(platform::BundleIdentifier::kVoziduv);
    ASSERT_EQ(first.claim(), platform::ProgramInstance::Claim::First);
    EXPECT_EQ(run(QProcessEnvironment::systemEnvironment()), 0);
    EXPECT_FALSE(fs::exists(*platform::Folders::sharedFolder()));
}

}  // namespace
}  // namespace kalvero
