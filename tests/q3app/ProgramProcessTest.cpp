#include <gtest/gtest.h>

#include <QPoint>
#include <QProcess>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CommonSource/XML/AppUtilProfile.h"
#include "CommonSource/XML/ApplicationQ3Profile.h"
#include "devsim/ServerProcess.h"
#include "platform/core/Folders.h"
#include "platform/ipc/BundleIdentifier.h"
#include "support/OddFile.h"
#include "support/ProgramDisplay.h"
#include "support/ProgramLaunch.h"
#include "support/SignalCases.h"

namespace kalvero {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kQ4 = 0x01100000;

using test::env;
using test::waitForReal;

// kalvero-q3 as users start it, on kalvero-devsim's keyboards.
class ProgramProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::remove_all(shared());
        server = test::startSimulator("keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05\n");
        ASSERT_TRUE(server->running());
    }

    std::unique_ptr<QProcess> launch(const std::string& resources = env("KALVERO_RESOURCES")) {
        return test::launchProgram(env("KALVERO_Q3_BIN"), server->socketPath(), resources);
    }

    static std::string shared() { return *platform::Folders::sharedFolder(); }
    static std::string infoFile() {
        return shared() + "/.infoDevices/.deviceInfo_" + std::to_string(kQ4);
    }

    std::unique_ptr<devsim::ServerProcess> server;
};

TEST_F(ProgramProcessTest, ConnectsOnTheSimulatorAndSigtermSavesAndEnds) {
    auto program = launch();
    ASSERT_TRUE(waitForReal([] { return fs::exists(infoFile()); }))
        << program->readAll().toStdString();

    // A second copy ends at once and leaves the running one's files alone.
    auto second = launch();
    ASSERT_TRUE(second->waitForFinished(120000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(fs::exists(infoFile()));
    EXPECT_FALSE(fs::exists(shared() + "/Application.KVSW.ini"));

    program->terminate();
    ASSERT_TRUE(program->waitForFinished(120000));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0) << program->readAll().toStdString();
    EXPECT_TRUE(fs::exists(shared() + "/Application.KVSW.ini"));
    EXPECT_FALSE(fs::exists(shared() + "/.infoDevices"));
}

// Named pipes nobody writes to, in place of the settings files, the pictures
// and a definition, are passed over: the program starts, connects and ends
// on SIGTERM as always, its settings file written where the pipe was.
TEST_F(ProgramProcessTest, NamedPipesInPlaceOfItsFilesDoNotHoldTheStart) {
    std::vector<std::unique_ptr<test::OddFile>> pipes;
    for (const char* name :
         {"Common.ini", "Application.KVSW.ini", "AppBackgroundImage.png", "PanelImage.png"}) {
        pipes.push_back(
            std::make_unique<test::OddFile>(test::OddKind::Fifo, shared() + "/" + name));
    }
    for (const char* name : {"/TX99.key", "/KM99.mou"}) {
        pipes.push_back(std::make_unique<test::OddFile>(
            test::OddKind::Fifo, platform::Folders::computerSharedFolder() + name));
    }
    auto program = launch();
    ASSERT_TRUE(waitForReal([] { return fs::exists(infoFile()); }))
        << program->readAll().toStdString();
    program->terminate();
    ASSERT_TRUE(program->waitForFinished(120000));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0) << program->readAll().toStdString();
    EXPECT_TRUE(fs::is_regular_file(shared() + "/Application.KVSW.ini"));
}

// Started under nohup, a closed terminal leaves it running; a quit later
// saves and ends as always.
TEST_F(ProgramProcessTest, StartedWithHangUpIgnoredItKeepsRunningOnSighup) {
    auto program = test::launchProgram(env("KALVERO_Q3_BIN"), server->socketPath(),
                                       env("KALVERO_RESOURCES"), {}, true);
    ASSERT_TRUE(waitForReal([] { return fs::exists(infoFile()); }))
        << program->readAll().toStdString();
    test::expectHangUpIgnored(*program);
    test::endBySignal(*program, SIGTERM);
    EXPECT_TRUE(fs::is_regular_file(shared() + "/Application.KVSW.ini"));
}

// A signal right after main began ends the program with 0 before it loads,
// writes or shows anything: the settings and the window's frame the run
// before stored stay as they were.
TEST_F(ProgramProcessTest, ASignalRightAfterMainBeganEndsItWithZeroWritingNothing) {
    auto program = launch();
    ASSERT_TRUE(waitForReal([] { return fs::exists(infoFile()); }))
        << program->readAll().toStdString();
    test::endBySignal(*program, SIGTERM);
    ASSERT_TRUE(fs::is_regular_file(shared() + "/Application.KVSW.ini"));
    test::expectEarlySignalsEndWithZero(env("KALVERO_Q3_BIN"), platform::BundleIdentifier::kQ3,
                                        server->socketPath());
}

TEST_F(ProgramProcessTest, WithoutTheDefaultsFileItEndsWithoutAWindow) {
    auto program = launch(test::resourcesWithoutDefaults());
    test::expectEndsNamingMissingDefaults(*program);
    EXPECT_FALSE(fs::exists(shared() + "/.infoDevices"));
}

// ---- Quitting on a signal

using test::Doing;
using test::SignalCase;

using test::isHostCommand;

// kalvero-q3 in each state of its table: Idle, the keyboard connected and
// nothing open; Dialog, the keyboard's rename dialog up; UnsentChanges, the
// keyboard renamed and not sent; UnwritableFolder, a folder where
// Application.KVSW.ini goes.
class SignalQuitTest : public ProgramProcessTest, public ::testing::WithParamInterface<SignalCase> {
  protected:
    static void SetUpTestSuite() { display_ = std::make_unique<test::ProgramDisplay>(); }
    static void TearDownTestSuite() { display_.reset(); }

    static std::string settingsFile() { return shared() + "/Application.KVSW.ini"; }

    // Brings the program into the case's state; the keyboard's frame log
    // then starts afresh.
    void bringInto(Doing doing, QProcess& program, test::SimulatorLog& log) {
        const qint64 pid = program.processId();
        // Connected once the device-information file names the keyboard.
        const std::string window = display_->waitForWindows(pid, 1);
        EXPECT_TRUE(waitForReal([] { return fs::exists(infoFile()); }));
        if (doing == Doing::Dialog || doing == Doing::UnsentChanges) {
            display_->click(window, kEditName.x(), kEditName.y());
            const std::string dialog = display_->waitForWindows(pid, 2);
            if (doing == Doing::UnsentChanges) {
                log.clear(kQ4);
                display_->keys(dialog, {"BackSpace", "x"});
                display_->click(dialog, kDialogOk.x(), kDialogOk.y());
                // The new name is in the keyboard's working copy, not stored.
                EXPECT_TRUE(test::waitForHostCommand(log, kQ4, "c2"));
                return;
            }
        }
        log.clear(kQ4);
    }

    // Where the window draws the rename button, and its dialog the OK button.
    static constexpr QPoint kEditName{387, 620};
    static constexpr QPoint kDialogOk{341, 127};
    static inline std::unique_ptr<test::ProgramDisplay> display_;
};

TEST_P(SignalQuitTest, QuitsWithoutAskingAndLeavesTheKeyboardEnded) {
    const SignalCase& c = GetParam();
    test::SimulatorLog log(server->socketPath());
    if (c.doing == Doing::UnwritableFolder) {
        test::putFolderAt(settingsFile());
    }
    auto program =
        test::launchProgram(env("KALVERO_Q3_BIN"), server->socketPath(), env("KALVERO_RESOURCES"),
                            [](QProcessEnvironment& e) { display_->addTo(e); });
    bringInto(c.doing, *program, log);
    const std::string output = test::endBySignal(*program, c.signal);

    // Nothing was stored in the keyboard on the way out, and its last word
    // is the end command.
    const auto frames = log.frames(kQ4);
    EXPECT_TRUE(isHostCommand(test::lastHostFrame(frames), test::kEndCommand)) << output;
    EXPECT_FALSE(std::any_of(frames.begin(), frames.end(),
                             [](const auto& f) { return isHostCommand(f, "c0"); }));
    EXPECT_FALSE(fs::exists(shared() + "/.infoDevices"));

    if (c.doing == Doing::UnwritableFolder) {
        test::expectFolderKeptAndFailureLogged(settingsFile(), output);
        return;
    }
    ApplicationQ3Profile settings;
    ASSERT_EQ(AppUtil::loadQ3Profile(settingsFile(), settings, "profile.xml"), AppError::NoError)
        << output;
    EXPECT_EQ(settings.selectDevice, kQ4);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalQuitTest,
                         ::testing::ValuesIn(test::underEachSignal(test::kEveryProgramsStates)),
                         test::signalCaseName);

}  // namespace
}  // namespace kalvero
