#pragma once

#include <chrono>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CommonSource/Controls/DialogMessageBox.h"
#include "CommonSource/Controls/MessageBoxPresenter.h"
#include "CommonSource/Controls/ProgramLook.h"
#include "CommonSource/Controls/TabMenuView.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTMenuPopover.h"
#include "CommonSource/Controls/ZTMenuPopoverWindow.h"
#include "CommonSource/Device/DeviceLockFile.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/XML/ApplicationQ3Profile.h"
#include "devsim/DeviceSpec.h"
#include "devsim/SimRig.h"
#include "platform/core/Clock.h"
#include "platform/core/Folders.h"
#include "platform/core/ProgramExit.h"
#include "platform/core/Pump.h"
#include "platform/hid/HidBackend.h"
#include "q3app/AppDelegate.h"
#include "q3app/MainViewController.h"
#include "q3app/ProgramStartup.h"
#include "support/QtMainLoop.h"
#include "support/WindowInput.h"

namespace kalvero::q3::test {

namespace fs = std::filesystem;

// Simulated keyboards of the families the tests need (model, location).
inline constexpr std::int64_t kQ4 = 0x01100000;     // Q4, hybrid, USB
inline constexpr std::int64_t kQ3S = 0x01200000;    // Q3S, wired
inline constexpr std::int64_t kOther = 0x01400000;  // a second Q4
inline const std::string kQ4Line = "keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05";
inline const std::string kQ3SLine = "keyboard-q3 Q3SB1A1002 0x01200000 usb 01.02";
inline const std::string kOtherLine = "keyboard-q3 Q4HA1E1102 0x01400000 usb 01.05";

// KALVERO Q3 Software's window run in the test's process against devices
// served in the process, with the message boxes answered by a script and the
// end of the process recorded instead of taken.
class Q3WindowRig : public ::testing::Test {
  protected:
    // What the script does with a message box: press OK (1), Cancel (0), or
    // leave it up (-1) for the test to act on.
    using BoxAnswer = std::function<int(const std::string& key)>;

    static void SetUpTestSuite() {
        kalvero::test::uiApplication();
        ProgramLook::install();
    }

    void SetUp() override {
        AppParam::resetForTesting();
        fs::remove_all(*platform::Folders::sharedFolder());
        platform::ProgramExit::setHookForTesting([this](int status) { exits.push_back(status); });
        MessageBoxPresenter::install();
        exits.clear();
        shownBoxes.clear();
        dialogsShown = 0;
        dialogAnswer = 1;
        whileDialogUp = nullptr;
        boxTimer_.setInterval(10);
        QObject::connect(&boxTimer_, &QTimer::timeout, [this] { answerBox(); });
        boxTimer_.start();
    }

    void TearDown() override {
        boxTimer_.stop();
        controller.reset();
        platform::HidBackend::setCurrent(nullptr);
        sim.reset();
        platform::ProgramExit::setHookForTesting({});
        DeviceLockFile::deletefolder();
    }

    void serve(const std::vector<std::string>& lines) {
        sim = std::make_unique<devsim::test::SimRig>(lines);
        platform::HidBackend::setCurrent(sim->backend);
    }

    // Ends the test's window and simulator and starts again on `lines`: one
    // case of a table.
    void serveAfresh(const std::vector<std::string>& lines) {
        TearDown();
        SetUp();
        serve(lines);
    }

    // The simulator's default devices, as scripts/run serves them.
    static std::vector<std::string> defaultDevices() {
        std::ifstream file(std::string(std::getenv("KALVERO_SOURCE_DIR")) +
                           "/devsim/default-devices.txt");
        std::stringstream text;
        text << file.rdbuf();
        std::vector<devsim::DeviceSpec> specs;
        std::string error;
        EXPECT_TRUE(devsim::DeviceSpec::parseFile(text.str(), specs, error)) << error;
        std::vector<std::string> lines;
        for (const devsim::DeviceSpec& spec : specs) {
            lines.push_back(spec.toLine());
        }
        return lines;
    }

    // Runs `body` on a fresh rig in each theme and language ("en", "ja");
    // `look` names the pair, as in "dark-ja".
    using LookBody =
        std::function<void(AppTheme theme, const std::string& language, const std::string& look)>;
    void inEachLook(const LookBody& body) {
        for (const AppTheme theme : {AppTheme::Light, AppTheme::Dark}) {
            for (const std::string language : {"en", "ja"}) {
                const std::string look =
                    std::string(theme == AppTheme::Dark ? "dark" : "light") + "-" + language;
                SCOPED_TRACE(look);
                TearDown();
                SetUp();
                body(theme, language, look);
            }
        }
    }

    // Starts the program on the simulator's default devices with the keyboard
    // at `location` as the user's choice, as the hub leaves it after a click
    // on that keyboard's card.
    void startOnDefaults(std::int64_t location, AppTheme theme, const std::string& language) {
        serve(defaultDevices());
        AppParam::selectDeviceLocation = location;
        AppParam::appTheme = theme;
        saveSettings();
        start(true, language);
    }

    // Saves what a window shows when KALVERO_Q3_RENDER names a folder.
    static void render(QWidget& window, const std::string& name) {
        if (const char* folder = std::getenv("KALVERO_Q3_RENDER")) {
            window.grab().save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
        }
    }

    // Writes the settings file from AppParam, as a previous run left it.
    static void saveSettings() { ASSERT_EQ(ApplicationQ3Profile().save(), AppError::NoError); }

    // Starts the program as main() does, up to the first appearance, for a
    // user who prefers `language`.
    void start(bool appear = true, const std::string& language = "en") {
        ProgramStartup startup;
        startup.preferredLanguages = {language};
        ASSERT_TRUE(startup.run());
        controller = std::make_unique<MainViewController>(delegate);
        delegate.mainController = controller.get();
        controller->viewDidLoad();
        if (appear) {
            controller->viewWillAppear();
        }
    }

    // Pumps until `done` holds or `seconds` of scaled time have passed. Without
    // a bound of its own the wait is for something that must happen, so it
    // also gives a loaded machine at least half a minute of real time.
    template <typename Done>
    static bool pumpUntil(Done done) {
        return kalvero::test::pumpUntil(done, {20.0, std::chrono::seconds(30)}, kWithInput);
    }
    template <typename Done>
    static bool pumpUntil(Done done, double seconds) {
        return kalvero::test::pumpUntil(done, seconds, kWithInput);
    }
    static constexpr kalvero::test::Rounds kWithInput = kalvero::test::Rounds::WithInput;

    // The main window's dialogs: how many were shown, what they end with, and
    // what the test does while one is up.
    int dialogsShown = 0;
    int dialogAnswer = 1;
    std::function<void()> whileDialogUp;

    // The message keys shown so far, in order.
    std::vector<std::string> shownBoxes;
    BoxAnswer boxAnswer = [](const std::string&) { return 1; };

    std::string sharedPath(const std::string& name) const {
        return *platform::Folders::sharedFolder() + "/" + name;
    }
    std::string deviceInfoFile(std::int64_t location) const {
        return sharedPath(".infoDevices/.deviceInfo_" + std::to_string(location));
    }
    bool deviceInfoFolderExists() const { return fs::exists(sharedPath(".infoDevices")); }
    bool settingsWritten() const { return fs::exists(sharedPath("Application.KVSW.ini")); }

    // Opens the more menu by a click on its button and waits until it shows.
    TabMenuView& openMoreMenu() {
        EXPECT_TRUE(kalvero::test::input::click(*controller->views().moreButton));
        EXPECT_TRUE(pumpUntil([&] {
            const TabMenuView* menu = controller->otherMenuView();
            return menu != nullptr && menu->popover && menu->popover->mPopoverWindow()->isVisible();
        }));
        return *controller->otherMenuView();
    }

    // The frames the host sent to the device at `location` since `from`.
    std::vector<std::vector<std::uint8_t>> hostFrames(std::int64_t location, std::size_t from = 0) {
        return sim->server->device(location)->frameLog().hostFrames(from);
    }
    static bool isEndCommand(const std::vector<std::uint8_t>& frame) {
        // USB frame: report ID, AA AA, command 0x01, flag, length, data (1 = end).
        return frame.size() > 6 && frame[3] == 0x01 && frame[6] == 0x01;
    }

    std::unique_ptr<devsim::test::SimRig> sim;
    AppDelegate delegate;
    std::unique_ptr<MainViewController> controller;
    std::vector<int> exits;

    // Ends the main window's own dialogs (stand-ins or real) as the script says.
    void answerDialogs() {
        for (const auto* dialog : {&controller->dialogSettings(), &controller->dialogDeviceReset(),
                                   &controller->dialogPrint(), &controller->dialogProfile(),
                                   &controller->dialogFwCheck()}) {
            // Held, as the one who runs it holds it: a step while it is up may
            // put another dialog in its place.
            const std::shared_ptr<ThemedDialog> open = *dialog;
            if (open != nullptr && open->window() != nullptr && open->window()->isVisible() &&
                open.get() != endedDialog_) {
                endedDialog_ = open.get();
                ++dialogsShown;
                if (whileDialogUp) {
                    whileDialogUp();
                }
                open->endModal(dialogAnswer);
            }
        }
    }

  private:
    // Which localisation key shows the text, among the keys the window uses.
    static std::string keyOf(const QString& text) {
        for (const char* key :
             {"MsgLostRerirezionToDevice", "ApplicationExitCheck", "RetryFirmwareUpdate",
              "MainYouWantToSaveChanges", "MainYouWantToDiscardChanges", "MacKeymapExec"}) {
            if (Theme::localized(key) == text) {
                return key;
            }
        }
        return text.toStdString();
    }

    void answerBox() {
        if (!controller) {
            return;
        }
        answerDialogs();
        const auto box = controller->dialogMessageBox();
        if (!box || box->window() == nullptr || !box->window()->isVisible() ||
            box == answered_.lock()) {
            return;
        }
        answered_ = box;
        const std::string key = keyOf(box->messageLabel->text());
        shownBoxes.push_back(key);
        const int answer = boxAnswer(key);
        if (answer == 1) {
            box->pushOK();
        } else if (answer == 0) {
            box->pushCancel();
        }
    }

    QTimer boxTimer_;
    std::weak_ptr<DialogMessageBox> answered_;
    const ThemedDialog* endedDialog_ = nullptr;
};

}  // namespace kalvero::q3::test
