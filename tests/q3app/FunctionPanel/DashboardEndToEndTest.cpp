/*
 * Runs the dashboard panels against keyboards served by a separate simulator process, over the
 * same HID layer the program uses. The fixture starts the server with a list of two keyboards,
 * points the HID backend at its socket and opens a second connection for control requests. Tests
 * then act on the panels, or on the simulated hardware through that connection, and check what
 * arrives on the other side. A keyboard can be opened only after the server and the backend are in
 * place.
 */
#include <QLabel>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>

#include "CommonSource/Controls/ZTButtonView.h"
#include "CommonSource/Controls/ZTSlider.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/DeviceLockFile.h"
#include "devsim/ServerProcess.h"
#include "platform/core/Clock.h"
#include "platform/core/Pump.h"
#include "platform/hid/HidBackend.h"
#include "platform/hid/SimHidBackend.h"
#include "platform/hid/UnixLineSocket.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "q3app/FunctionPanel/DashboardTestSupport.h"
#include "q3app/FunctionPanel/PanelBatteryController.h"
#include "q3app/FunctionPanel/PanelDeviceController.h"
#include "q3app/FunctionPanel/PanelHeatmapController.h"
#include "q3app/FunctionPanel/PanelLedController.h"
#include "support/QtMainLoop.h"

namespace kalvero::test {
namespace {

// These locations must match the ones written to the devices file in SetUp and those in the
// CONTROL lines.
constexpr std::int64_t kQ3S = 0x01200000;
constexpr std::int64_t kQ4 = 0x01100000;

// The panels on keyboards served by a kalvero-devsim process, as the program
// meets them when no hardware is present.
class DashboardEndToEndTest : public ::testing::Test {
  protected:
    // The application must exist before SetUp creates the window.
    DashboardEndToEndTest() { uiApplication(); }

    void SetUp() override {
        AppParam::resetForTesting();
        devicesFile_ =
            std::string(std::getenv("KALVERO_TEST_ROOT") ? std::getenv("KALVERO_TEST_ROOT")
                                                         : "/tmp") +
            "/dashboard-devices.txt";
        // The temporary stream is closed at the end of this statement, so the whole list is on
        // disk before the server is started with its path.
        std::ofstream(devicesFile_) << "keyboard-q3 Q4HA110101 0x01100000 usb 01.05\n"
                                    << "keyboard-q3 Q3SB110101 0x01200000 usb 01.02\n";
        const char* program = std::getenv("KALVERO_DEVSIM_BIN");
        ASSERT_NE(program, nullptr);
        server_ = std::make_unique<devsim::ServerProcess>(program, devicesFile_);
        ASSERT_TRUE(server_->running());
        // From here on keyboards are looked for on the server's socket, so this has to come before
        // the first connectKeyboard.
        platform::HidBackend::setCurrent(
            std::make_shared<platform::SimHidBackend>(server_->socketPath()));
        DeviceLockFile::deletefolder();
        std::string error;
        // A connection of its own for CONTROL lines, apart from the one the HID backend uses for
        // keyboard traffic.
        control_ = platform::UnixLineSocket::connect(server_->socketPath(), error);
        ASSERT_TRUE(control_) << error;
        window = std::make_unique<PanelTestWindow>();
    }
    void TearDown() override {
        // Takes things down in the order of their dependence: the window, then the keyboard while
        // its server still runs, then the control connection and the backend, and the server after
        // them. The devices file goes once the server is gone.
        window.reset();
        disconnect();
        control_.reset();
        platform::HidBackend::setCurrent(nullptr);
        server_.reset();
        std::remove(devicesFile_.c_str());
        AppParam::resetForTesting();
    }

    // One request to the server, its answer line.
    std::string ask(const std::string& line) {
        std::string error;
        control_->sendLine(line);
        // Lines that start with neither OK nor ERR are skipped, so other messages on the
        // connection are not taken for the answer. When no more lines can be read, the result is
        // "closed", which fails a comparison with "OK".
        while (auto reply = control_->readLine(error)) {
            if (reply->starts_with("OK") || reply->starts_with("ERR")) {
                return *reply;
            }
        }
        return "closed";
    }

    void connectKeyboard(const std::string& model, std::int64_t location) {
        // The old entry is closed before a new one is opened, which lets a test reconnect to the
        // same location.
        disconnect();
        keyboard = std::make_shared<KeyboardEntryQ3>();
        connect(*keyboard, model, location);
        AppParam::setDevice(keyboard);
        AppParam::selectDeviceLocation = location;
    }
    void disconnect() {
        // The check allows a call with nothing connected, as on the first connectKeyboard of a
        // test.
        if (keyboard) {
            keyboard->close(true);
            keyboard.reset();
        }
        AppParam::setDevice(nullptr);
    }

    std::shared_ptr<KeyboardEntryQ3> keyboard;
    std::unique_ptr<PanelTestWindow> window;

  private:
    std::string devicesFile_;
    std::unique_ptr<devsim::ServerProcess> server_;
    std::unique_ptr<platform::UnixLineSocket> control_;
};

TEST_F(DashboardEndToEndTest, Q3SChoicesRenameAndPressesReachTheKeyboard) {
    connectKeyboard("Q3SB110101", kQ3S);
    q3::PanelDeviceController device(window->pane.get(), window.get());
    q3::PanelHeatmapController heatmap(window->pane.get(), window.get());
    q3::PanelLedController led(window->pane.get());
    device.initControler();
    heatmap.initControler();
    led.initControler();

    std::vector<std::map<std::string, std::string>> heard;
    auto& centre = platform::DistributedNotificationCenter::defaultCenter();
    // Registered before the rename below, so that its notification cannot be missed.
    const auto observer =
        centre.addObserver("ChangeDeviceNameNotification",
                           [&](const std::string&, const std::map<std::string, std::string>& info) {
                               heard.push_back(info);
                           });

    led.mouseDownButtonView(led.buttonBlueView);
    led.ledBrightnessSlider->setValue(1);  // Low
    // The reply has to be queued before pushEditButton asks for the new name.
    window->editReplies.push_back({1, "Office Q3S"});
    device.pushEditButton();

    int key = 0;
    // Takes the first real button with a code from 1 to 128, so the test does not depend on a
    // particular layout.
    for (const auto& keytop : keyboard->keytopList) {
        if (keytop.type == KeytopEntryType::Button && keytop.code >= 1 && keytop.code <= 128) {
            key = keytop.code;
            break;
        }
    }
    ASSERT_EQ(ask("CONTROL 0x01200000 press " + std::to_string(key) + " 7"), "OK");
    // One refresh of the polling loop.
    ASSERT_EQ(keyboard->Q3_UpdateHeatmap(Q3_MemorySurface::RAM), AppError::NoError);
    // The panel ranks the counts held in the keyboard entry, so the heatmap must be fetched first.
    // One key was pressed seven times, which gives one ranked entry with a count of 7.
    heatmap.Update_KeyCount();
    ASSERT_EQ(heatmap.dispKeyrank().size(), 1U);
    EXPECT_EQ(heatmap.dispKeyrank()[0].Count, 7U);

    // Send, then what the keyboard stored comes back after a discard.
    ASSERT_EQ(keyboard->CMD_GeneralRequest(1), AppError::NoError);
    ASSERT_EQ(keyboard->CMD_GeneralRequest(2), AppError::NoError);
    // Reading these pages again makes the checks below compare what the keyboard kept, not values
    // left in memory from the edits.
    for (const int page : {40, 50, 51}) {
        ASSERT_EQ(keyboard->Q3_UpdateMemory(Q3_MemorySurface::ROM, page), AppError::NoError);
    }
    EXPECT_EQ(keyboard->RefMemoryMapByte(Q3_MemorySurface::ROM, 50, 0), 1);  // Low
    EXPECT_EQ(keyboard->RefMemoryMapByte(Q3_MemorySurface::ROM, 51, 0), 1);  // blue
    std::string name;
    keyboard->Q3_GetInfo(Q3_FirmwareInfo::DeviceName, name, false);
    EXPECT_EQ(name, "Office Q3S");

    // Over the session bus: a loaded machine gets half a minute.
    kalvero::test::pumpUntil([&] { return !heard.empty(); },
                             WaitBound{20.0, std::chrono::seconds(30)});
    // The callback writes to the local list, so the observer is removed once the wait is over and
    // before the list is checked.
    centre.removeObserver(observer);
    ASSERT_EQ(heard.size(), 1U);
    EXPECT_EQ(heard[0]["DeviceName"], "Office Q3S");
    // The location travels as decimal text: 0x01200000 arrives as 18874368.
    EXPECT_EQ(heard[0]["DeviceLocation"], std::to_string(kQ3S));
}

TEST_F(DashboardEndToEndTest, Q4BatteryShowsAfterReconnecting) {
    connectKeyboard("Q4HA110101", kQ4);
    q3::PanelBatteryController battery(window->pane.get());
    ASSERT_EQ(ask("CONTROL 0x01100000 battery 42"), "OK");
    // The charge is set in the server, so it outlasts the closing of the keyboard. The panel was
    // built before this reconnect, and its initControler must still read from the new entry.
    connectKeyboard("Q4HA110101", kQ4);
    battery.initControler();
    EXPECT_EQ(battery.remainValue->text(), "42");
}

}  // namespace
}  // namespace kalvero::test
