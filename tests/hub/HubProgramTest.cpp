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

// ---- Quitting on a signal

using test::Doing;
using test::SignalCase;

// The hub on a private X server, over kalvero-devsim's newer keyboard.
class HubOnDisplay : public HubProgram {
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

    void SetUp() override {
        HubProgram::SetUp();
        server = test::startSimulator("keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05\n");
        ASSERT_TRUE(server->running());
    }

    std::unique_ptr<QProcess> launch(bool hangUpIgnored = false) {
        return test::launchProgram(
            test::env("KALVERO_HUB_PROGRAM"), server->socketPath(), test::env("KALVERO_RESOURCES"),
            [](QProcessEnvironment& e) { display_->addTo(e); }, hangUpIgnored);
    }

    // Its settings are written: the quit's own file and Common.ini.
    static void expectSettingsWritten(const std::string& output, bool autoStart = false) {
        RerirezProfile settings;
        ASSERT_EQ(AppUtil::loadProfile(settingsFile(), settings, "profile.xml"), AppError::NoError)
            << output;
        EXPECT_EQ(settings.autoStart, autoStart);
        EXPECT_TRUE(fs::exists(*platform::Folders::sharedFolder() + "/Common.ini"));
    }

    std::unique_ptr<devsim::ServerProcess> server;
    static inline std::unique_ptr<test::ProgramDisplay> display_;
};

TEST_F(HubOnDisplay, StartedWithHangUpIgnoredItKeepsRunningOnSighup) {
    auto hub = launch(true);
    display_->waitForWindows(hub->processId(), 1);
    test::expectHangUpIgnored(*hub);
    expectSettingsWritten(test::endBySignal(*hub, SIGTERM));
}

// The hub in each state of its table: Idle, the device list up and nothing
// open; Dialog, the settings dialog up; UnsentChanges, auto start chosen and
// saved in the dialog, which only the quit writes into KALVERO_RERIREZ.ini;
// UnwritableFolder, a folder where KALVERO_RERIREZ.ini goes; FirmwareDialog,
// the keyboard's firmware file dialog up; FilePanel, its file chooser up
// over it; MessageBox, "The file could not be accessed." over it.
class HubSignalQuit : public HubOnDisplay, public ::testing::WithParamInterface<SignalCase> {
  protected:
    // Brings the hub into the case's state.
    static void bringInto(Doing doing, QProcess& hub) {
        const qint64 pid = hub.processId();
        const std::string window = display_->waitForWindows(pid, 1);
        switch (doing) {
            case Doing::Dialog:
            case Doing::UnsentChanges:
                openSettings(doing, pid, window);
                return;
            case Doing::FirmwareDialog:
            case Doing::FilePanel:
            case Doing::MessageBox:
                openFirmwareDialog(doing, pid, window);
                return;
            default:
                return;
        }
    }

    static void openSettings(Doing doing, qint64 pid, const std::string& window) {
        display_->click(window, kSettingsEntry.x(), kSettingsEntry.y());
        const std::string dialog = display_->waitForWindows(pid, 2);
        if (doing == Doing::UnsentChanges) {
            display_->click(dialog, kAutoStart.x(), kAutoStart.y());
            display_->click(dialog, kSave.x(), kSave.y());
            EXPECT_TRUE(test::waitForReal([&] { return display_->windowsOf(pid).size() == 1; }));
        }
    }

    // The firmware button of the keyboard's card, then in the dialog the
    // file chooser's button, or Update with no file chosen yet.
    static void openFirmwareDialog(Doing doing, qint64 pid, const std::string& window) {
        display_->click(window, kFirmwareButton.x(), kFirmwareButton.y());
        const std::string dialog = display_->waitForNewWindow(pid, {window});
        ASSERT_FALSE(dialog.empty());
        if (doing == Doing::FirmwareDialog) {
            return;
        }
        const QPoint button = doing == Doing::FilePanel ? kSelectButton : kUpdateButton;
        display_->click(dialog, button.x(), button.y());
        EXPECT_FALSE(display_->waitForNewWindow(pid, {window, dialog}).empty());
    }

    // Where the window draws its settings entry and the keyboard card's
    // firmware button; the settings dialog its auto-start box and its Save
    // button; the firmware dialog its chooser button and Update.
    static constexpr QPoint kSettingsEntry{82, 409};
    static constexpr QPoint kFirmwareButton{878, 172};
    static constexpr QPoint kAutoStart{217, 338};
    static constexpr QPoint kSave{467, 517};
    static constexpr QPoint kSelectButton{436, 115};
    static constexpr QPoint kUpdateButton{431, 199};
};

TEST_P(HubSignalQuit, QuitsWithoutAskingAndWritesItsSettings) {
    const SignalCase& c = GetParam();
    if (c.doing == Doing::UnwritableFolder) {
        test::putFolderAt(settingsFile());
    }
    auto hub = launch();
    bringInto(c.doing, *hub);
    const std::string output = test::endBySignal(*hub, c.signal);

    if (c.doing == Doing::UnwritableFolder) {
        test::expectFolderKeptAndFailureLogged(settingsFile(), output);
        return;
    }
    expectSettingsWritten(output, c.doing == Doing::UnsentChanges);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, HubSignalQuit,
    ::testing::ValuesIn(test::underEachSignal({Doing::Idle, Doing::Dialog, Doing::UnsentChanges,
                                               Doing::UnwritableFolder, Doing::FirmwareDialog,
                                               Doing::FilePanel, Doing::MessageBox})),
    test::signalCaseName);

}  // namespace
}  // namespace kalvero
