#include <gtest/gtest.h>

#include <QPoint>
#include <QProcess>
#include <algorithm>
#include <array>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devsim/ServerProcess.h"
#include "platform/core/Folders.h"
#include "platform/hid/HidBackend.h"
#include "platform/ipc/BundleIdentifier.h"
#include "platform/hid/HidManager.h"
#include "platform/hid/SimProtocol.h"
#include "q2app/Device/FirmwareTransfer.h"
#include "q2app/Device/Q2Firmware.h"
#include "q2app/Dialog/DialogFirmwareFileSelect.h"
#include "q2app/MainWindow/MainWindowBuilder.h"
#include "q2app/Utility/AppParam.h"
#include "q2app/XML/ApplicationProfile.h"
#include "support/FirmwareDialogSteps.h"
#include "support/OddFile.h"
#include "support/PresenceWatch.h"
#include "support/ProgramDisplay.h"
#include "support/ProgramLaunch.h"
#include "support/SignalCases.h"

namespace kalvero::q2 {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kKeyboard = 0x01400000;

using kalvero::test::env;
using kalvero::test::waitForReal;

// kalvero-q2 as users start it, on kalvero-devsim's older keyboard.
class ProgramProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::remove_all(*platform::Folders::olderProgramFolder());
        server = kalvero::test::startSimulator(
            "keyboard-q2 TX1234AB 0x01400000 usb 12.10 product=0x0250\n");
        ASSERT_TRUE(server->running());
    }

    std::unique_ptr<QProcess> launch(const std::string& resources = env("KALVERO_RESOURCES")) {
        return kalvero::test::launchProgram(env("KALVERO_Q2_BIN"), server->socketPath(), resources);
    }

    static std::string settingsFile() {
        return *platform::Folders::olderProgramFolder() + "/Application.ini";
    }

    bool isHeldByAnother() { return kalvero::test::heldByAnother(server->socketPath(), kKeyboard); }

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
    std::vector<std::unique_ptr<kalvero::test::OddFile>> pipes;
    for (const std::string& path :
         {settingsFile(), *platform::Folders::sharedFolder() + "/Common.ini",
          platform::Folders::olderComputerFolder() + "/TX99.key",
          platform::Folders::olderComputerFolder() + "/KM99.mou"}) {
        pipes.push_back(
            std::make_unique<kalvero::test::OddFile>(kalvero::test::OddKind::Fifo, path));
    }
    auto program = launch();
    ASSERT_TRUE(waitForReal([&] { return isHeldByAnother(); })) << program->readAll().toStdString();
    program->terminate();
    ASSERT_TRUE(program->waitForFinished(120000));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0) << program->readAll().toStdString();
    EXPECT_TRUE(fs::is_regular_file(settingsFile()));
}

// Started under nohup, a closed terminal leaves it running; a quit later
// saves and ends as always.
TEST_F(ProgramProcessTest, StartedWithHangUpIgnoredItKeepsRunningOnSighup) {
    auto program = kalvero::test::launchProgram(env("KALVERO_Q2_BIN"), server->socketPath(),
                                                env("KALVERO_RESOURCES"), {}, true);
    ASSERT_TRUE(waitForReal([&] { return isHeldByAnother(); })) << program->readAll().toStdString();
    kalvero::test::expectHangUpIgnored(*program);
    kalvero::test::endBySignal(*program, SIGTERM);
    EXPECT_TRUE(fs::is_regular_file(settingsFile()));
}

// A signal right after main began ends the program with 0 before it loads,
// writes or shows anything: the settings and the window's frame the run
// before stored stay as they were.
TEST_F(ProgramProcessTest, ASignalRightAfterMainBeganEndsItWithZeroWritingNothing) {
    auto program = launch();
    ASSERT_TRUE(waitForReal([&] { return isHeldByAnother(); })) << program->readAll().toStdString();
    kalvero::test::endBySignal(*program, SIGTERM);
    ASSERT_TRUE(fs::is_regular_file(settingsFile()));
    kalvero::test::expectEarlySignalsEndWithZero(
        env("KALVERO_Q2_BIN"), platform::BundleIdentifier::kQ2, server->socketPath());
}

TEST_F(ProgramProcessTest, WithoutTheDefaultsFileItEndsWithoutAWindow) {
    auto program = launch(kalvero::test::resourcesWithoutDefaults());
    kalvero::test::expectEndsNamingMissingDefaults(*program);
    EXPECT_FALSE(fs::exists(settingsFile()));
}

// ---- Quitting on a signal

using kalvero::test::Doing;
using kalvero::test::SignalCase;

constexpr std::int32_t kMouse = 0x01300000;
constexpr std::int32_t kOldMouse = 0x01600000;

using kalvero::test::isHostCommand;

// kalvero-q2 in each state of its table: Idle, the older keyboard connected
// and nothing open; MessageBox, "RetryFirmwareUpdate" up while it connects
// to a keyboard that sits in its updater; Dialog, the firmware notice over an
// old mouse's window; UnsentChanges, the mouse switched to surface B and not
// saved in it; UnwritableFolder, the keyboard connected and a folder where
// Application.ini goes; CommandWaiting, the mouse's surface command waiting
// for its late reply; FirmwareTransfer, a new image on its way to the
// keyboard block by block, which must arrive whole before the program ends;
// FirmwareRestart, the image taken and the keyboard restarting with it. In
// both the program ends before the keyboard is back, held away as long as
// the program's own wait for it would last.
class SignalQuitTest : public ProgramProcessTest, public ::testing::WithParamInterface<SignalCase> {
  protected:
    static void SetUpTestSuite() { display_ = std::make_unique<kalvero::test::ProgramDisplay>(); }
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

    static bool updatesFirmware(Doing doing) {
        return doing == Doing::FirmwareTransfer || doing == Doing::FirmwareRestart;
    }

    // The program; under a firmware update on the slower clock of such runs.
    std::unique_ptr<QProcess> launchOnDisplay(Doing doing) {
        return kalvero::test::launchProgram(
            env("KALVERO_Q2_BIN"), server->socketPath(), env("KALVERO_RESOURCES"),
            [doing](QProcessEnvironment& e) {
                display_->addTo(e);
                if (updatesFirmware(doing)) {
                    e.insert("KALVERO_TIME_SCALE",
                             QString::number(kalvero::test::kFirmwareProgramScale));
                }
            });
    }

    // Brings the program into the case's state; the device's frame log then
    // starts afresh, or with the command that waits.
    void bringInto(Doing doing, QProcess& program, kalvero::test::SimulatorLog& log) {
        const qint64 pid = program.processId();
        // The box comes up while the program connects, before its window;
        // the firmware notice over the window.
        const std::string window = display_->waitForWindows(pid, doing == Doing::Dialog ? 2 : 1);
        log.clear(location(doing));
        if (doing != Doing::UnsentChanges && doing != Doing::CommandWaiting &&
            !updatesFirmware(doing)) {
            return;
        }
        if (doing == Doing::CommandWaiting) {
            // Answered within the reply wait, after the signal.
            log.ask("FAULT " + std::to_string(kMouse) + " late-reply count=1 delay=9.5");
        }
        if (updatesFirmware(doing)) {
            startFirmwareUpdate(program, window, log);
            return;
        }
        display_->click(window, kSurfaceB.x(), kSurfaceB.y());
        EXPECT_TRUE(kalvero::test::waitForHostCommand(log, kMouse, "13"));
    }

    // The user updates the keyboard's firmware as the window offers it: the
    // Settings tab, its menu at the triangle, the firmware row, the file
    // chooser, Update and the two questions. Returns once the first block of
    // the image has reached the keyboard.
    void startFirmwareUpdate(QProcess& program, const std::string& window,
                             kalvero::test::SimulatorLog& log) {
        const qint64 pid = program.processId();
        const std::string file = env("KALVERO_TEST_ROOT") + "/TX1234AB.kvb";
        test::writeFirmware(file, FirmwareFile::kMinimumImageSize, "TX1234AB");
        // The tab and its menu's firmware row take a click only with the
        // keyboard connected. The menu is drawn in the window as the
        // triangle is pressed, so the row's click, which comes after it,
        // finds it there.
        ASSERT_TRUE(waitForReal([&] { return isHeldByAnother(); }))
            << program.readAll().toStdString();
        display_->click(window, kSettingsTab.x(), kSettingsTab.y());
        display_->click(window, kSettingsTriangle.x(), kSettingsTriangle.y());
        display_->click(window, kFirmwareRow.x(), kFirmwareRow.y());
        const std::string dialog = display_->waitForNewWindow(pid, {window});
        ASSERT_FALSE(dialog.empty()) << program.readAll().toStdString();
        kalvero::test::chooseFirmwareAndConfirm(
            *display_, program, window, dialog, {kSelectButton, kUpdateButton, kBoxOkButton}, file,
            2);  // "CheckKeyboardFirmwareUpdate", then "CheckNotDisconnectUSBCacle"
        bool sending = false;
        ASSERT_TRUE(waitForReal([&] {
            sending = sending || isBlockFrame(newestFrame(log));
            return sending;
        })) << program.readAll().toStdString();
    }

    // A block of the image, or the keyboard's answer to it.
    static bool isBlockFrame(const std::string& frame) {
        return isHostCommand(frame, "e2") || frame.starts_with("device 5555e2");
    }

    // The newest frame of the keyboard's log; empty while there is none.
    static std::string newestFrame(kalvero::test::SimulatorLog& log) {
        const std::size_t count = log.frameCount(kKeyboard);
        return count > 0 ? log.frame(kKeyboard, count - 1) : std::string();
    }

    // What the keyboard answers now to the device-information request: its
    // model number and firmware bytes, as hex.
    std::string deviceInformation() {
        platform::HidManager manager(
            platform::HidBackend::fromSetting("sim:" + server->socketPath()));
        manager.setDeviceMatching({platform::HidMatching{.locationID = kKeyboard}});
        const auto devices = manager.copyDevices();
        if (devices.empty() ||
            devices.front()->open(platform::HidOpenOption::None) != platform::HidStatus::Success) {
            return "absent";
        }
        std::array<std::uint8_t, 64> request{0xAA, 0xAA, 0x02};
        devices.front()->setOutputReport(0, request);
        const auto reply = devices.front()->waitInputReport(5.0);
        devices.front()->close();
        // After the reply's six header bytes: eight model and four firmware bytes.
        if (!reply || reply->bytes.size() < 18) {
            return "silent";
        }
        return platform::SimProtocol::toHex(reply->bytes).substr(12, 24);
    }

    // The keyboard took the image: it answers the image's end with status 0
    // only when every byte came and the length and check value agree. The
    // program's last word is the image's end: it quit without opening the
    // keyboard again after its restart.
    void expectWholeImageTaken(kalvero::test::SimulatorLog& log) {
        const std::size_t count = log.frameCount(kKeyboard);
        const auto frames =
            log.frames(kKeyboard, count > kEndingFrames ? count - kEndingFrames : 0);
        const auto end = std::find_if(frames.rbegin(), frames.rend(),
                                      [](const auto& f) { return isHostCommand(f, "e3"); });
        ASSERT_NE(end, frames.rend());
        ASSERT_NE(end, frames.rbegin());
        EXPECT_TRUE(std::prev(end)->starts_with("device 5555e300")) << *std::prev(end);
        EXPECT_EQ(kalvero::test::lastHostFrame(frames), *end);
        // Restarted with the image's model number and version 20 00 01.
        EXPECT_EQ(deviceInformation(),
                  "5458313233344142"
                  "01200001");
    }

    // The frames the end of a transfer and a reconnection and end leave.
    static constexpr std::size_t kEndingFrames = 60;
    static constexpr QPoint kSurfaceB{550, 104};
    // In the window: the Settings tab, the third of the tab bar under the
    // 40-point title strip; its triangle, 16 points in from the tab's right
    // edge; the fifth row of its menu, which hangs from the tab bar in rows
    // of 38 points.
    using Layout = MainWindowBuilder;
    static constexpr int kTabBarTop = 40;
    static constexpr int kTabMiddle = (kTabBarTop + Layout::kHeaderHeight) / 2;
    static constexpr QPoint kSettingsTab{2 * Layout::kTabWidth + Layout::kTabWidth / 2, kTabMiddle};
    static constexpr QPoint kSettingsTriangle{3 * Layout::kTabWidth - 16 - 6, kTabMiddle};
    static constexpr QPoint kFirmwareRow{kSettingsTab.x(), Layout::kHeaderHeight + 4 * 38 + 19};
    // In the firmware file dialog: "…" at the right end of the path field,
    // and Update at the bottom right.
    using FileDialog = DialogFirmwareFileSelect;
    static constexpr QPoint kSelectButton{FileDialog::kSize.width() - FileDialog::kMargin - 20, 97};
    static constexpr QPoint kUpdateButton{
        FileDialog::kSize.width() - FileDialog::kMargin - FileDialog::kButtonWidth / 2,
        FileDialog::kSize.height() - FileDialog::kMargin - FileDialog::kButtonHeight / 2};
    // In a message box (440 × 170): its OK (or Yes) button, bottom right.
    static constexpr QPoint kBoxOkButton{360, 135};
    static inline std::unique_ptr<kalvero::test::ProgramDisplay> display_;
};

TEST_P(SignalQuitTest, QuitsWithoutAskingAndLeavesTheDeviceEnded) {
    const SignalCase& c = GetParam();
    server = kalvero::test::startSimulator(deviceLine(c.doing));
    ASSERT_TRUE(server->running());
    kalvero::test::SimulatorLog log(server->socketPath());
    const std::int32_t device = location(c.doing);
    if (c.doing == Doing::MessageBox) {
        log.ask("CONTROL " + std::to_string(device) + " updater 1");
    }
    if (c.doing == Doing::UnwritableFolder) {
        kalvero::test::putFolderAt(settingsFile());
    }

    std::optional<kalvero::test::PresenceWatch> keyboard;
    if (updatesFirmware(c.doing)) {
        // Away after its restart as long as the program's wait for it.
        const auto away =
            kalvero::test::restartAsLongAs(FirmwareTransfer::kKeyboardRebootWait);
        ASSERT_EQ(log.ask("CONTROL " + std::to_string(kKeyboard) + " firmware-restart " +
                          std::to_string(away)),
                  "OK");
        keyboard.emplace(server->socketPath(), kKeyboard);
    }

    auto program = launchOnDisplay(c.doing);
    bringInto(c.doing, *program, log);
    const std::size_t framesAtSignal = log.frameCount(device);

    if (updatesFirmware(c.doing)) {
        // The keyboard leaves for its updater, then with the image taken.
        if (c.doing == Doing::FirmwareRestart) {
            ASSERT_TRUE(keyboard->awaitDepartures(2)) << "the keyboard did not take the image";
        }
        // The transfer goes on after a signal that came during it; the
        // keyboard restarts with the image it took, and its log is read once
        // it is back.
        const std::string output =
            kalvero::test::endBeforeTheDeviceIsBack(*program, c.signal, *keyboard);
        ASSERT_TRUE(keyboard->awaitPresent()) << output;
        if (c.doing == Doing::FirmwareTransfer) {
            const std::string next = log.frame(kKeyboard, framesAtSignal);
            EXPECT_TRUE(isBlockFrame(next)) << next;
        }
        expectWholeImageTaken(log);
        return;
    }
    const std::string output = kalvero::test::endBySignal(*program, c.signal);

    // The device's last word is the end command; a mouse was restored first.
    const auto frames = log.frames(device);
    EXPECT_TRUE(isHostCommand(kalvero::test::lastHostFrame(frames), kalvero::test::kEndCommand))
        << output;
    if (device != kKeyboard) {
        EXPECT_TRUE(std::any_of(frames.begin(), frames.end(),
                                [](const auto& f) { return isHostCommand(f, "04"); }));
    }

    if (c.doing == Doing::UnwritableFolder) {
        kalvero::test::expectFolderKeptAndFailureLogged(settingsFile(), output);
        return;
    }
    AppParam::resetForTesting();
    ASSERT_EQ(ApplicationProfile::load(), AppError::NoError) << output;
    EXPECT_EQ(AppParam::selectDeviceLocation, device);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalQuitTest,
                         ::testing::ValuesIn(kalvero::test::underEachSignal(
                             {Doing::Idle, Doing::MessageBox, Doing::Dialog, Doing::UnsentChanges,
                              Doing::UnwritableFolder, Doing::CommandWaiting,
                              Doing::FirmwareTransfer, Doing::FirmwareRestart})),
                         kalvero::test::signalCaseName);

}  // namespace
}  // namespace kalvero::q2
