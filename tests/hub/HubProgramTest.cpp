// The hub program as a whole: it refuses to start without its defaults file
// and when another hub runs, before any window and without touching the
// shared folder; a signal ends it without asking, its settings written; a
// card click starts the program for that device on that device, and brings
// it to the front when it runs.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "CommonSource/XML/AppUtilProfile.h"
#include "CommonSource/XML/RerirezProfile.h"
#include "hub/FirmUpdate.h"
#include "hub/HubOnScreen.h"
#include "platform/core/Folders.h"
#include "platform/ipc/BundleIdentifier.h"
#include "platform/ipc/ProgramInstance.h"
#include "support/ProgramDisplay.h"
#include "support/FirmwareDialogSteps.h"
#include "support/ProgramLaunch.h"
#include "support/PresenceWatch.h"
#include "support/SignalCases.h"
#include "support/TestApplication.h"
#include "support/WindowManager.h"
#include "support/XClient.h"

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
using test::HubOnScreen;
using test::SignalCase;

// The hub on a private X server, over kalvero-devsim's newer keyboard.
class HubOnDisplay : public HubProgram {
  protected:
    static void SetUpTestSuite() {
        HubProgram::SetUpTestSuite();
        display_ = std::make_unique<test::ProgramDisplay>();
        x_ = std::make_unique<test::XClient>(*display_);
    }
    static void TearDownTestSuite() {
        x_.reset();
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
    static inline std::unique_ptr<test::XClient> x_;
};

TEST_F(HubOnDisplay, StartedWithHangUpIgnoredItKeepsRunningOnSighup) {
    auto hub = launch(true);
    display_->waitForWindows(hub->processId(), 1);
    test::expectHangUpIgnored(*hub);
    expectSettingsWritten(test::endBySignal(*hub, SIGTERM));
}

// A signal right after main began ends the hub with 0 before it builds its
// window or writes anything: the settings and the window's frame the run
// before stored stay as they were.
TEST_F(HubOnDisplay, ASignalRightAfterMainBeganEndsItWithZeroWritingNothing) {
    auto hub = launch();
    display_->waitForWindows(hub->processId(), 1);
    expectSettingsWritten(test::endBySignal(*hub, SIGTERM));
    test::expectEarlySignalsEndWithZero(test::env("KALVERO_HUB_PROGRAM"),
                                        platform::BundleIdentifier::kVoziduv, server->socketPath());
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
        ASSERT_FALSE(window.empty());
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

    // The settings entry, then in the dialog auto start and Save.
    static void openSettings(Doing doing, qint64 pid, const std::string& window) {
        const std::string dialog =
            display_->clickUntilNewWindow(pid, window, HubOnScreen::kSettingsEntry, {window});
        ASSERT_FALSE(dialog.empty());
        if (doing == Doing::UnsentChanges) {
            // Unchecked at first, so that the box seen checked is the click's.
            ASSERT_FALSE(autoStartDrawnChecked(dialog));
            ASSERT_TRUE(display_->clickUntil(dialog, HubOnScreen::kAutoStart,
                                             [&] { return autoStartDrawnChecked(dialog); }));
            EXPECT_TRUE(display_->clickUntil(dialog, HubOnScreen::kSave,
                                             [&] { return display_->windowsOf(pid).size() == 1; }));
        }
    }

    // The firmware button of the keyboard's card, then in the dialog the
    // file chooser's button, or Update with no file chosen yet.
    static void openFirmwareDialog(Doing doing, qint64 pid, const std::string& window) {
        const std::string dialog =
            display_->clickUntilNewWindow(pid, window, HubOnScreen::kFirmwareButton, {window});
        ASSERT_FALSE(dialog.empty());
        if (doing == Doing::FirmwareDialog) {
            return;
        }
        const QPoint button =
            doing == Doing::FilePanel ? HubOnScreen::kSelectButton : HubOnScreen::kUpdateButton;
        EXPECT_FALSE(display_->clickUntilNewWindow(pid, dialog, button, {window, dialog}).empty());
    }

    // Whether the settings dialog draws its auto-start box checked: a mark in
    // a filled box, where an unchecked box is one flat colour.
    static bool autoStartDrawnChecked(const std::string& dialog) {
        const QImage drawn = x_->pictureOf(dialog);
        if (drawn.isNull()) {
            return false;
        }
        int lightest = 0;
        int darkest = 255;
        for (int y = HubOnScreen::kAutoStart.y() - 4; y <= HubOnScreen::kAutoStart.y() + 4; ++y) {
            for (int x = HubOnScreen::kAutoStart.x() - 4; x <= HubOnScreen::kAutoStart.x() + 4;
                 ++x) {
                const int gray = qGray(drawn.pixel(x, y));
                lightest = std::max(lightest, gray);
                darkest = std::min(darkest, gray);
            }
        }
        return lightest - darkest > 100;
    }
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

// ---- A signal during a firmware update

// The hub updates the keyboard's firmware from the card's button, and a
// signal comes while a block of the image is on its way (FirmwareTransfer)
// or once the keyboard has taken the image and restarts with it
// (FirmwareRestart). The image goes out whole either way; then the hub
// ends at once, without waiting for the keyboard's restart: the keyboard,
// held away after it as long as the hub's wait for it lasts, is not back
// when the hub has ended, and the hub's last word to it is the image's end.
class HubFirmwareQuit : public HubOnDisplay, public ::testing::WithParamInterface<SignalCase> {
  protected:
    static constexpr std::int64_t kKeyboard = 0x01100000;
    // In a message box: its OK button, bottom right.
    static constexpr QPoint kBoxOkButton{360, 135};

    std::unique_ptr<QProcess> launchUpdating() {
        return test::launchProgram(test::env("KALVERO_HUB_PROGRAM"), server->socketPath(),
                                   test::env("KALVERO_RESOURCES"), [](QProcessEnvironment& e) {
                                       display_->addTo(e);
                                       e.insert("KALVERO_TIME_SCALE",
                                                QString::number(test::kFirmwareProgramScale));
                                   });
    }

    // The newest frame of the keyboard's log; empty while there is none.
    static std::string newestFrame(test::SimulatorLog& log) {
        const std::size_t count = log.frameCount(kKeyboard);
        return count > 0 ? log.frame(kKeyboard, count - 1) : std::string();
    }

    // The card's firmware button, the sample image newer than the
    // keyboard's own chosen in the dialog, Update and both questions' OK;
    // returns once the image's blocks go out.
    void startUpdate(QProcess& hub, test::SimulatorLog& log) {
        const qint64 pid = hub.processId();
        const std::string window = display_->waitForWindows(pid, 1);
        ASSERT_FALSE(window.empty());
        const std::string dialog =
            display_->clickUntilNewWindow(pid, window, HubOnScreen::kFirmwareButton, {window});
        ASSERT_FALSE(dialog.empty()) << hub.readAll().toStdString();
        test::chooseFirmwareAndConfirm(
            *display_, hub, window, dialog,
            {HubOnScreen::kSelectButton, HubOnScreen::kUpdateButton, kBoxOkButton},
            test::env("KALVERO_RESOURCES") + "/firmware/Q4HA1E1102.kvb", 2);
        // A block or its answer: the transfer has begun.
        ASSERT_TRUE(test::waitForReal([&] {
            const std::string frame = newestFrame(log);
            return test::isHostCommand(frame, "e2") || frame.starts_with("device 5555e2");
        }))
            << hub.readAll().toStdString();
    }

    // The keyboard took the image whole (it answers its end with status 0
    // only then), and the hub said nothing to it after that.
    static void expectImageTakenAndLastWord(test::SimulatorLog& log) {
        const auto frames = log.frames(kKeyboard);
        const auto end = std::find_if(frames.rbegin(), frames.rend(),
                                      [](const auto& f) { return test::isHostCommand(f, "e3"); });
        ASSERT_NE(end, frames.rend());
        ASSERT_NE(end, frames.rbegin());
        EXPECT_TRUE(std::prev(end)->starts_with("device 5555e300")) << *std::prev(end);
        EXPECT_EQ(test::lastHostFrame(frames), *end);
    }
};

TEST_P(HubFirmwareQuit, TheImageGoesOutWholeAndTheHubEndsWithoutWaitingForTheRestart) {
    const SignalCase& c = GetParam();
    test::SimulatorLog log(server->socketPath());
    ASSERT_EQ(log.ask("CONTROL " + std::to_string(kKeyboard) + " firmware-delays 200 " +
                      std::to_string(test::restartAsLongAs(hub::FirmUpdate::kRestartSeconds))),
              "OK");
    test::PresenceWatch keyboard(server->socketPath(), kKeyboard);
    auto hub = launchUpdating();
    startUpdate(*hub, log);
    // The keyboard leaves for its updater, then with the image taken.
    if (c.doing == Doing::FirmwareRestart) {
        ASSERT_TRUE(keyboard.awaitDepartures(2)) << "the keyboard did not take the image";
    }

    const std::string output = test::endBeforeTheDeviceIsBack(*hub, c.signal, keyboard);
    // The update ended as the success it was: the hub had no failure to tell.
    EXPECT_EQ(output.find("Not shown while quitting on a signal"), std::string::npos) << output;
    // Its log is read once it is back.
    ASSERT_TRUE(keyboard.awaitPresent()) << output;
    expectImageTakenAndLastWord(log);
}

INSTANTIATE_TEST_SUITE_P(Signals, HubFirmwareQuit,
                         ::testing::Values(SignalCase{"TermFirmwareTransfer", SIGTERM,
                                                      Doing::FirmwareTransfer},
                                           SignalCase{"TermFirmwareRestart", SIGTERM,
                                                      Doing::FirmwareRestart},
                                           SignalCase{"IntFirmwareRestart", SIGINT,
                                                      Doing::FirmwareRestart}),
                         test::signalCaseName);

// ---- Starting the program a card names

// The hub on a private X server with a window manager, as on a desktop; the
// programs it starts are the real ones beside it. No settings file exists
// at the start of a test: the user's first launch.
class HubLaunch : public HubProgram {
  protected:
    static void SetUpTestSuite() {
        HubProgram::SetUpTestSuite();
        display_ = std::make_unique<test::ProgramDisplay>();
        x_ = std::make_unique<test::XClient>(*display_);
        manager_ = std::make_unique<test::WindowManager>(*display_, *x_);
    }
    static void TearDownTestSuite() {
        manager_.reset();
        x_.reset();
        display_.reset();
        HubProgram::TearDownTestSuite();
    }
    void SetUp() override {
        HubProgram::SetUp();
        forgetSettings();
    }
    void TearDown() override {
        // The programs first: they write to the hub's output.
        endProgram(platform::BundleIdentifier::kQ2, kQ2Program);
        endProgram(platform::BundleIdentifier::kQ3, kQ3Program);
        if (hub_) {
            test::endBySignal(*hub_, SIGTERM);
        }
    }

    static void forgetSettings() {
        std::error_code ec;
        fs::remove_all(*platform::Folders::sharedFolder(), ec);
        fs::remove_all(*platform::Folders::olderProgramFolder(), ec);
    }

    // Starts the hub on `devices` (one a line) and waits until it shows
    // `cards` cards.
    void startHub(const std::string& devices, int cards) {
        server_ = test::startSimulator(devices);
        ASSERT_TRUE(server_->running());
        hub_ = test::launchProgram(test::env("KALVERO_HUB_PROGRAM"), server_->socketPath(),
                                   test::env("KALVERO_RESOURCES"),
                                   [](QProcessEnvironment& e) { display_->addTo(e); });
        hubWindow_ = display_->waitForWindows(hub_->processId(), 1);
        ASSERT_FALSE(hubWindow_.empty());
        // A card is drawn where the list below the last one shows background.
        ASSERT_TRUE(test::waitForReal([&] {
            const QImage hub = grabHub();
            const QPoint empty = cardPoint(cards);
            return !hub.isNull() && hub.pixel(cardPoint(cards - 1)) != hub.pixel(empty);
        }));
    }

    // A click on the card in `row` of the list (0: the top one), with the
    // hub in front first, as the user turns to it.
    void clickCard(int row) {
        manager_->activate(hubWindow_);
        const QPoint at = cardPoint(row);
        display_->click(hubWindow_, at.x(), at.y());
    }

    // A point on the card in `row`, beside its pictures and texts.
    static QPoint cardPoint(int row) { return {kList.x() + 98, kList.y() + row * kCardPitch + 12}; }

    QImage grabHub() const { return x_->pictureOf(hubWindow_); }

    // The process of the running program, 0 when none runs.
    static qint64 processOf(const char* bundleIdentifier) {
        const auto reply = QDBusConnection::sessionBus().interface()->servicePid(bundleIdentifier);
        return reply.isValid() ? reply.value() : 0;
    }

    // Waits until the hub has started the program; its process.
    static qint64 waitForProgram(const char* bundleIdentifier) {
        qint64 pid = 0;
        test::waitForReal([&] { return (pid = processOf(bundleIdentifier)) != 0; });
        return pid;
    }

    // Ends every copy of the program this test's hub started, and waits
    // until they have gone: the running one ends on a signal, as at a
    // logout. A second start still on its way ends by itself while the first
    // runs, or takes over once the first has gone and is then ended too.
    static void endProgram(const char* bundleIdentifier, const char* executable) {
        std::set<qint64> signalled;
        EXPECT_TRUE(test::waitForReal([&] {
            const qint64 pid = processOf(bundleIdentifier);
            if (pid != 0 && signalled.insert(pid).second) {
                ::kill(static_cast<pid_t>(pid), SIGTERM);
            }
            return pid == 0 && copiesOf(executable) == 0;
        })) << executable;
    }

    // How many processes run the program `executable` (beside the hub) for
    // this test: other tests run the same program at the same time.
    static int copiesOf(const char* executable) {
        const fs::path program =
            fs::path(test::env("KALVERO_HUB_PROGRAM")).parent_path() / executable;
        const std::string mark = "KALVERO_TEST_ROOT=" + test::env("KALVERO_TEST_ROOT");
        int copies = 0;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator("/proc", ec)) {
            std::error_code linkError;
            if (fs::read_symlink(entry.path() / "exe", linkError) != program) {
                continue;
            }
            std::ifstream environ(entry.path() / "environ", std::ios::binary);
            std::string variable;
            while (std::getline(environ, variable, '\0')) {
                copies += variable == mark ? 1 : 0;
            }
        }
        return copies;
    }

    // Whether KALVERO Q2 Software holds the device: it opens its devices
    // exclusively.
    bool q2Holds(std::int64_t location) const {
        return test::heldByAnother(server_->socketPath(), location);
    }
    // Whether KALVERO Q3 Software holds the keyboard: it publishes the one it
    // holds for the hub.
    static bool q3Holds(std::int64_t location) {
        return fs::exists(*platform::Folders::sharedFolder() + "/.infoDevices/.deviceInfo_" +
                          std::to_string(location));
    }

    static constexpr const char* kQ2Program = "kalvero-q2";
    static constexpr const char* kQ3Program = "kalvero-q3";
    // Where the hub's window draws its card list, and the distance of two cards.
    static constexpr QPoint kList{264, 132};
    static constexpr int kCardPitch = 95;

    static inline std::unique_ptr<test::ProgramDisplay> display_;
    static inline std::unique_ptr<test::XClient> x_;
    static inline std::unique_ptr<test::WindowManager> manager_;
    std::unique_ptr<devsim::ServerProcess> server_;
    std::unique_ptr<QProcess> hub_;
    std::string hubWindow_;
};

// The hub lists the older keyboard first, then the mice by model number;
// KALVERO Q2 Software left to itself would take the KM10, the first it lists.
constexpr std::int64_t kOlderKeyboard = 0x01500000;
constexpr std::int64_t kNewerMouse = 0x01300000;
constexpr std::int64_t kOlderMouse = 0x01600000;
const std::string kOlderDevices =
    "keyboard-q2 TX5678CD 0x01500000 usb 12.10 product=0x0251\n"
    "mouse KM10A14B 0x01300000 usb 10.14 product=0x0203\n"
    "mouse X04U0912 0x01600000 usb 10.09 product=0x0202\n";

TEST_F(HubLaunch, TheOlderProgramOpensOnTheCardsDeviceAndComesForwardWithItsDialog) {
    startHub(kOlderDevices, 3);
    // First launches, each without a settings file: the keyboard's card,
    // then the older mouse's.
    // It shows its window once it has connected its first device.
    clickCard(0);
    ASSERT_FALSE(
        display_->waitForWindows(waitForProgram(platform::BundleIdentifier::kQ2), 1).empty());
    EXPECT_TRUE(q2Holds(kOlderKeyboard));
    EXPECT_FALSE(q2Holds(kNewerMouse));
    endProgram(platform::BundleIdentifier::kQ2, kQ2Program);
    forgetSettings();

    clickCard(2);
    const qint64 q2 = waitForProgram(platform::BundleIdentifier::kQ2);
    ASSERT_FALSE(display_->waitForWindows(q2, 1).empty());
    EXPECT_TRUE(q2Holds(kOlderMouse));
    EXPECT_FALSE(q2Holds(kNewerMouse));
    // Its old firmware brings up the firmware notice over the main window.
    ASSERT_FALSE(display_->waitForWindows(q2, 2).empty());
    std::string window;
    std::string notice;
    for (const std::string& shown : display_->windowsOf(q2)) {
        const bool main =
            display_->runTool("xdotool", {"getwindowname", QString::fromStdString(shown)}) ==
            "KALVERO Q2 Software\n";
        (main ? window : notice) = shown;
    }
    ASSERT_FALSE(window.empty());
    ASSERT_FALSE(notice.empty());

    // The keyboard's card while the notice waits behind the hub: the notice
    // comes to the front and takes the keyboard; the program stays on the
    // mouse until the user has answered it.
    clickCard(0);
    EXPECT_TRUE(test::waitForReal([&] { return manager_->activeWindow() == notice; }))
        << manager_->activeWindow();
    EXPECT_TRUE(manager_->isAbove(notice, hubWindow_));
    EXPECT_TRUE(manager_->isAbove(window, hubWindow_));
    EXPECT_TRUE(q2Holds(kOlderMouse));
}

TEST_F(HubLaunch, TheNewerProgramOpensOnEitherCardsKeyboardAndComesForwardOnTheNextClick) {
    constexpr std::int64_t kQ4 = 0x01100000;
    constexpr std::int64_t kQ3S = 0x01200000;
    // The hub lists the Q4 first; the program, left to itself, takes the
    // Q3S, the first it lists (by model number).
    startHub(
        "keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05\n"
        "keyboard-q3 Q3SB1A1002 0x01200000 usb 01.02\n",
        2);
    const struct {
        int row;
        std::int64_t chosen;
        std::int64_t other;
    } firstLaunches[] = {{0, kQ4, kQ3S}, {1, kQ3S, kQ4}};
    std::string window;
    for (const auto& launch : firstLaunches) {
        SCOPED_TRACE(launch.row);
        endProgram(platform::BundleIdentifier::kQ3, kQ3Program);
        forgetSettings();
        clickCard(launch.row);
        const qint64 q3 = waitForProgram(platform::BundleIdentifier::kQ3);
        EXPECT_TRUE(test::waitForReal([&] { return q3Holds(launch.chosen); }));
        EXPECT_FALSE(q3Holds(launch.other));
        window = display_->waitForWindows(q3, 1);
        ASSERT_FALSE(window.empty());
    }

    // The Q4's card while the program is behind the hub: it comes to the
    // front and switches to the Q4.
    clickCard(0);
    EXPECT_TRUE(test::waitForReal([&] { return manager_->activeWindow() == window; }))
        << manager_->activeWindow();
    EXPECT_TRUE(manager_->isAbove(window, hubWindow_));
    EXPECT_TRUE(test::waitForReal([&] { return q3Holds(kQ4); }));
}

}  // namespace
}  // namespace kalvero
