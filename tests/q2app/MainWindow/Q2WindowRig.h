#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CommonSource/Controls/BackgroundView.h"
#include "CommonSource/Controls/ProgramLook.h"
#include "CommonSource/Controls/TabMenuSettingView.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "devsim/SimRig.h"
#include "platform/core/Clock.h"
#include "platform/core/Folders.h"
#include "platform/core/ProgramExit.h"
#include "platform/core/Pump.h"
#include "platform/hid/HidBackend.h"
#include "q2app/Controls/ZTButton.h"
#include "q2app/Controls/ZTIconButton.h"
#include "q2app/FunctionTab/FunctionTabController.h"
#include "q2app/MainWindow/AppDelegate.h"
#include "q2app/MainWindow/DeviceConnection.h"
#include "q2app/MainWindow/MainViewController.h"
#include "q2app/MainWindow/MainWindow.h"
#include "q2app/MainWindow/ProgramStartup.h"
#include "q2app/Utility/AppParam.h"
#include "support/QtMainLoop.h"

namespace kalvero::q2::test {

namespace fs = std::filesystem;

// Saves what the window shows when KALVERO_Q2_RENDER names a folder.
inline void render(QWidget& window, const std::string& name) {
    if (const char* folder = std::getenv("KALVERO_Q2_RENDER")) {
        window.grab().save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
    }
}

// Simulated devices of the older program (model, location). Listed in the
// order of their model numbers: the mouse, the APC keyboard, the other one.
inline constexpr std::int32_t kMouse = 0x01300000;
inline constexpr std::int32_t kApcKeyboard = 0x01400000;
inline constexpr std::int32_t kPlainKeyboard = 0x01500000;
inline const std::string kMouseLine = "mouse KM10A14B 0x01300000 usb 10.14 product=0x0203";
inline const std::string kApcKeyboardLine =
    "keyboard-q2 TX1234AB 0x01400000 usb 12.10 product=0x0250";
inline const std::string kPlainKeyboardLine =
    "keyboard-q2 TX5678CD 0x01500000 usb 12.10 product=0x0251";

// KALVERO Q2 Software's window run in the test's process against devices
// served in the process; message boxes are answered by the test's script and
// the end of the process is recorded instead of taken.
class Q2WindowRig : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        kalvero::test::uiApplication();
        kalvero::ProgramLook::install();
    }

    void SetUp() override {
        q2::AppParam::resetForTesting();
        kalvero::AppParam::resetForTesting();
        if (const auto folder = platform::Folders::olderProgramFolder()) {
            fs::remove_all(*folder);
        }
        fs::remove_all(platform::Folders::olderComputerFolder());
        platform::ProgramExit::setHookForTesting([this](int status) { exits.push_back(status); });
        kalvero::AppUtil::setMessageBoxPresenter(
            [this](const std::string& key, const std::string&, const std::string&) {
                shownBoxes.push_back(key);
                return boxAnswer;
            });
    }

    void TearDown() override {
        stop();
        platform::ProgramExit::setHookForTesting({});
        kalvero::AppUtil::setMessageBoxPresenter({});
    }

    void serve(const std::vector<std::string>& lines) {
        sim = std::make_unique<devsim::test::SimRig>(lines);
        platform::HidBackend::setCurrent(sim->backend);
    }

    // Starts the program as main() does, up to the first appearance.
    void start() {
        ProgramStartup startup;
        startup.preferredLanguages = preferredLanguages;
        startup.run();
        controller = std::make_unique<MainViewController>(delegate);
        delegate.mainController = controller.get();
        ASSERT_TRUE(controller->viewDidLoad());
        ProgramStartup::shareSettings();
        controller->viewWillAppear();
        // The device watch takes its first look at the bus before the test
        // plugs anything in or out: the arrivals of the devices there were
        // queued as it opened, and the list passes they start wait until no
        // command is under way. A call queued the same way after them marks
        // their end.
        const auto looked = std::make_shared<bool>(false);
        MainViewController* window = controller.get();
        QMetaObject::invokeMethod(
            window,
            [window, looked] { window->connection().whenDeviceIdle([looked] { *looked = true; }); },
            Qt::QueuedConnection);
        ASSERT_TRUE(pumpUntil([&looked] { return *looked; }));
    }

    // Ends the window and the devices, so that a test can start again.
    void stop() {
        controller.reset();
        platform::HidBackend::setCurrent(nullptr);
        sim.reset();
    }

    template <typename Done>
    static bool pumpUntil(Done done, double seconds = 200.0) {
        return kalvero::test::pumpUntil(done, seconds, kalvero::test::Rounds::WithInput);
    }

    void unplug(std::int32_t location) { ASSERT_TRUE(sim->server->unplug(location)); }
    void plug(const std::string& line) {
        std::string error;
        auto spec = devsim::DeviceSpec::parseLine(line, error);
        ASSERT_TRUE(spec && sim->server->plug(*spec, error)) << error;
    }

    // The frames the host sent to the device at `location` since `from`.
    std::vector<std::vector<std::uint8_t>> hostFrames(std::int32_t location, std::size_t from = 0) {
        return sim->server->device(location)->frameLog().hostFrames(from);
    }
    std::size_t frameCount(std::int32_t location) {
        return sim->server->device(location)->frameLog().records().size();
    }
    static bool hasCommand(const std::vector<std::vector<std::uint8_t>>& frames,
                           std::uint8_t command) {
        for (const auto& frame : frames) {
            if (frame.size() > 3 && frame[3] == command) {
                return true;
            }
        }
        return false;
    }

    std::string settingsFile() const {
        return *platform::Folders::olderProgramFolder() + "/Application.ini";
    }

    std::unique_ptr<devsim::test::SimRig> sim;
    // The system's preferred languages at start.
    std::vector<std::string> preferredLanguages{"en"};
    AppDelegate delegate;
    std::unique_ptr<MainViewController> controller;
    std::vector<int> exits;
    std::vector<std::string> shownBoxes;
    int boxAnswer = 1;

  private:
};

}  // namespace kalvero::q2::test
