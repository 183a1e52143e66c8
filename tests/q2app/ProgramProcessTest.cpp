#include <gtest/gtest.h>

#include <QPoint>
#include <QProcess>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "devsim/ServerProcess.h"
#include "platform/core/Folders.h"
#include "q2app/Utility/AppParam.h"
#include "q2app/XML/ApplicationProfile.h"
#include "support/OddFile.h"
#include "support/ProgramDisplay.h"
#include "support/ProgramLaunch.h"
#include "support/SignalCases.h"

namespace kalvero::q2 {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kKeyboard = 0x01400000;

using test::env;
using test::waitForReal;

// kalvero-q2 as users start it, on kalvero-devsim's older keyboard.
class ProgramProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::remove_all(*platform::Folders::olderProgramFolder());
        server = test::startSimulator("keyboard-q2 TX1234AB 0x01400000 usb 12.10 product=0x0250\n");
        ASSERT_TRUE(server->running());
    }

    std::unique_ptr<QProcess> launch(const std::string& resources = env("KALVERO_RESOURCES")) {
        return test::launchProgram(env("KALVERO_Q2_BIN"), server->socketPath(), resources);
    }

    static std::string settingsFile() {
        return *platform::Folders::olderProgramFolder() + "/Application.ini";
    }

    bool isHeldByAnother() { return test::heldByAnother(server->socketPath(), kKeyboard); }

    std::unique_ptr<devsim::ServerProcess> server;
};

TEST_F(ProgramProcessTest, ConnectsTheOlderKeyboardAndSavesItOnSigterm) {
    auto program = launch();
    // Connected: the program holds the keyboard, so no one else can seize it.
    ASSERT_TRUE(waitForReal([&] { return isHeldByAnother(); })) << program->readAll().toStdString();

    // A second copy ends at once without writing the settings over the first's.
    auto second = launch();
    ASSERT_TRUE(second->waitForFinished(120000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_FALSE(fs::exists(settingsFile()));

    program->terminate();
    ASSERT_TRUE(program->waitForFinished(120000));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0) << program->readAll().toStdString();
    ASSERT_TRUE(fs::exists(settingsFile()));
    AppParam::resetForTesting();
    ASSERT_EQ(ApplicationProfile::load(), AppError::NoError);
    EXPECT_EQ(AppParam::selectDeviceLocation, kKeyboard);
    EXPECT_EQ(AppParam::selectDeviceType, DeviceType::Keyboard);
}

// Named pipes nobody writes to, in place of the settings files and of
// definitions, are passed over: the program starts, connects and ends on
// SIGTERM as always, its settings file written where the pipe was.
TEST_F(ProgramProcessTest, NamedPipesInPlaceOfItsFilesDoNotHoldTheStart) {
    std::vector<std::unique_ptr<test::OddFile>> pipes;
    for (const std::string& path :
         {settingsFile(), *platform::Folders::sharedFolder() + "/Common.ini",
          platform::Folders::olderComputerFolder() + "/TX99.key",
          platform::Folders::olderComputerFolder() + "/KM99.mou"}) {
        pipes.push_back(std::make_unique<test::OddFile>(test::OddKind::Fifo, path));
    }
    auto program = launch();
    ASSERT_TRUE(waitForReal([&] { return isHeldByAnother(); })) << program->readAll().toStdString();
    program->terminate();
    ASSERT_TRUE(program->waitForFinished(120000));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0) << program->readAll().toStdString();
    EXPECT_TRUE(fs::is_regular_file(settingsFile()));
}

TEST_F(ProgramProcessTest, WithoutTheDefaultsFileItEndsWithoutAWindow) {
    auto program = launch(test::resourcesWithoutDefaults());
    test::expectEndsNamingMissingDefaults(*program);
    EXPECT_FALSE(fs::exists(settingsFile()));
}

// ---- Quitting on a signal

using test::Doing;
using test::SignalCase;

constexpr std::int32_t kMouse = 0x01300000;
constexpr std::int32_t kOldMouse = 0x01600000;

using test::isHostCommand;

// kalvero-q2 in each state of its table: Idle, the older keyboard connected
// and nothing open; MessageBox, "RetryFirmwareUpdate" up while it connects
// to a keyboard that sits in its updater; Dialog, the firmware notice over an
// old mouse's window; UnsentChanges, the mouse switched to surface B and not
// saved in it; UnwritableFolder, the keyboard connected and a folder where
// Application.ini goes; CommandWaiting, the mouse's surface command waiting
// for its late reply.
class SignalQuitTest : public ProgramProcessTest, public ::testing::WithParamInterface<SignalCase> {
  protected:
    static void SetUpTestSuite() { display_ = std::make_unique<test::ProgramDisplay>(); }
    static void TearDownTestSuite() { display_.reset(); }

    void SetUp() override { fs::remove_all(*platform::Folders::olderProgramFolder()); }

    static std::int32_t location(Doing doing) {
        switch (doing) {
            case Doing::Dialog:
                return kOldMouse;
            case Doing::UnsentChanges:
            case Doing::CommandWaiting:
                return kMouse;
            default:
                return kKeyboard;
        }
    }

    static std::string deviceLine(Doing doing) {
        switch (location(doing)) {
            case kOldMouse:
                return "mouse X04U0912 0x01600000 usb 10.09 product=0x0202\n";
            case kMouse:
                return "mouse KM10A14B 0x01300000 usb 10.14 product=0x0203\n";
            default:
                return "keyboard-q2 TX1234AB 0x01400000 usb 12.10 product=0x0250\n";
        }
    }

    std::unique_ptr<QProcess> launchOnDisplay() {
        return test::launchProgram(env("KALVERO_Q2_BIN"), server->socketPath(),
                                   env("KALVERO_RESOURCES"),
                                   [](QProcessEnvironment& e) { display_->addTo(e); });
    }

    // Brings the program into the case's state; the device's frame log then
    // starts afresh, or with the command that waits.
    void bringInto(Doing doing, QProcess& program, test::SimulatorLog& log) {
        const qint64 pid = program.processId();
        // The box comes up while the program connects, before its window;
        // the firmware notice over the window.
        const std::string window = display_->waitForWindows(pid, doing == Doing::Dialog ? 2 : 1);
        log.clear(location(doing));
        if (doing != Doing::UnsentChanges && doing != Doing::CommandWaiting) {
            return;
        }
        if (doing == Doing::CommandWaiting) {
            // Answered within the reply wait, after the signal.
            log.ask("FAULT " + std::to_string(kMouse) + " late-reply count=1 delay=9.5");
        }
        display_->click(window, kSurfaceB.x(), kSurfaceB.y());
        EXPECT_TRUE(waitForReal([&] {
            const auto frames = log.frames(kMouse);
            return std::any_of(frames.begin(), frames.end(),
                               [](const auto& f) { return isHostCommand(f, "13"); });
        }));
    }

    static constexpr QPoint kSurfaceB{550, 104};
    static inline std::unique_ptr<test::ProgramDisplay> display_;
};

TEST_P(SignalQuitTest, QuitsWithoutAskingAndLeavesTheDeviceEnded) {
    const SignalCase& c = GetParam();
    server = test::startSimulator(deviceLine(c.doing));
    ASSERT_TRUE(server->running());
    test::SimulatorLog log(server->socketPath());
    const std::int32_t device = location(c.doing);
    if (c.doing == Doing::MessageBox) {
        log.ask("CONTROL " + std::to_string(device) + " updater 1");
    }
    if (c.doing == Doing::UnwritableFolder) {
        test::putFolderAt(settingsFile());
    }

    auto program = launchOnDisplay();
    bringInto(c.doing, *program, log);
    const std::string output = test::endBySignal(*program, c.signal);

    // The device's last word is the end command; a mouse was restored first.
    const auto frames = log.frames(device);
    EXPECT_TRUE(isHostCommand(test::lastHostFrame(frames), test::kEndCommand)) << output;
    if (device != kKeyboard) {
        EXPECT_TRUE(std::any_of(frames.begin(), frames.end(),
                                [](const auto& f) { return isHostCommand(f, "04"); }));
    }

    if (c.doing == Doing::UnwritableFolder) {
        test::expectFolderKeptAndFailureLogged(settingsFile(), output);
        return;
    }
    AppParam::resetForTesting();
    ASSERT_EQ(ApplicationProfile::load(), AppError::NoError) << output;
    EXPECT_EQ(AppParam::selectDeviceLocation, device);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalQuitTest,
                         ::testing::ValuesIn(test::underBothSignals(
                             {Doing::Idle, Doing::MessageBox, Doing::Dialog, Doing::UnsentChanges,
                              Doing::UnwritableFolder, Doing::CommandWaiting})),
                         test::signalCaseName);

}  // namespace
}  // namespace kalvero::q2
