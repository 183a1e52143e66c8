// The hub program as a whole: it refuses to start without its defaults file
// and when another hub runs, before any window and without touching the
// shared folder; a signal ends it without asking, its settings written.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "CommonSource/XML/AppUtilProfile.h"
#include "CommonSource/XML/RerirezProfile.h"
#include "platform/core/Folders.h"
#include "platform/ipc/BundleIdentifier.h"
#include "platform/ipc/ProgramInstance.h"
#include "support/ProgramDisplay.h"
#include "support/ProgramLaunch.h"
#include "support/SignalCases.h"
#include "support/TestApplication.h"

namespace kalvero {
namespace {

namespace fs = std::filesystem;

class HubProgram : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { kalvero::test::coreApplication(); }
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

// ---- Quitting on a signal

using test::Doing;
using test::SignalCase;

// The hub in each state of its table: Idle, the device list up and nothing
// open; Dialog, the settings dialog up; UnsentChanges, auto start chosen and
// saved in the dialog, which only the quit writes into KALVERO_RERIREZ.ini;
// UnwritableFolder, a folder where KALVERO_RERIREZ.ini goes.
class HubSignalQuit : public HubProgram, public ::testing::WithParamInterface<SignalCase> {
  protected:
    static void SetUpTestSuite() {
        HubProgram::SetUpTestSuite();
        display_ = std::make_unique<test::ProgramDisplay>();
    }
    static void TearDownTestSuite() {
        display_.reset();
        HubProgram::TearDownTestSuite();
    }

    static std::string settingsFile() {
        return *platform::Folders::sharedFolder() + "/KALVERO_RERIREZ.ini";
    }

    // Brings the hub into the case's state.
    static void bringInto(Doing doing, QProcess& hub) {
        const qint64 pid = hub.processId();
        const std::string window = display_->waitForWindows(pid, 1);
        if (doing != Doing::Dialog && doing != Doing::UnsentChanges) {
            return;
        }
        display_->click(window, kSettingsEntry.x(), kSettingsEntry.y());
        const std::string dialog = display_->waitForWindows(pid, 2);
        if (doing == Doing::UnsentChanges) {
            display_->click(dialog, kAutoStart.x(), kAutoStart.y());
            display_->click(dialog, kSave.x(), kSave.y());
            EXPECT_TRUE(test::waitForReal([&] { return display_->windowsOf(pid).size() == 1; }));
        }
    }

    // Where the window draws its settings entry, and the settings dialog
    // its auto-start box and its Save button.
    static constexpr QPoint kSettingsEntry{82, 409};
    static constexpr QPoint kAutoStart{217, 338};
    static constexpr QPoint kSave{467, 517};
    static inline std::unique_ptr<test::ProgramDisplay> display_;
};

TEST_P(HubSignalQuit, QuitsWithoutAskingAndWritesItsSettings) {
    const SignalCase& c = GetParam();
    const auto server = test::startSimulator("keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05\n");
    ASSERT_TRUE(server->running());
    if (c.doing == Doing::UnwritableFolder) {
        test::putFolderAt(settingsFile());
    }
    auto hub = test::launchProgram(test::env("KALVERO_HUB_PROGRAM"), server->socketPath(),
                                   test::env("KALVERO_RESOURCES"),
                                   [](QProcessEnvironment& e) { display_->addTo(e); });
    bringInto(c.doing, *hub);
    const std::string output = test::endBySignal(*hub, c.signal);

    if (c.doing == Doing::UnwritableFolder) {
        test::expectFolderKeptAndFailureLogged(settingsFile(), output);
        return;
    }
    RerirezProfile settings;
    ASSERT_EQ(AppUtil::loadProfile(settingsFile(), settings, "profile.xml"), AppError::NoError)
        << output;
    EXPECT_EQ(settings.autoStart, c.doing == Doing::UnsentChanges);
    EXPECT_TRUE(fs::exists(*platform::Folders::sharedFolder() + "/Common.ini"));
}

INSTANTIATE_TEST_SUITE_P(Signals, HubSignalQuit,
                         ::testing::ValuesIn(test::underBothSignals(test::kEveryProgramsStates)),
                         test::signalCaseName);

}  // namespace
}  // namespace kalvero
