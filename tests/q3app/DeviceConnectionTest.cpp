// The keyboard connection on its own: the simulated keyboards and a light
// stand-in for the window, which records what the connection asks it to show.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "CommonSource/Device/DeviceLockFile.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "devsim/SimRig.h"
#include "platform/core/Folders.h"
#include "platform/hid/HidBackend.h"
#include "q3app/ConnectionHost.h"
#include "q3app/DeviceConnection.h"
#include "q3app/ProgramStartup.h"
#include "support/QtMainLoop.h"

namespace kalvero::q3::test {
namespace {

namespace fs = std::filesystem;

// The locations must agree with those in the kKeyboards lines below, because tests choose, unplug
// and compare keyboards by these numbers.
constexpr std::int64_t kQ4 = 0x01100000;
constexpr std::int64_t kQ3S = 0x01200000;
const std::vector<std::string> kKeyboards = {
    "keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05",
    "keyboard-q3 Q3SB1A1002 0x01200000 usb 01.02",
};

// The window as the connection sees it, with what it was asked to show.
class RecordingHost : public ConnectionHost {
  public:
    // A flag and not a count: tests see the last request, so a stop followed by a start reads as
    // polling.
    void stopDevicePolling() override { polling = false; }
    void startDevicePolling() override { polling = true; }
    void showMinimizedWindow(bool) override {}
    void dismissMessageBox() override {}
    void closeTextEntry() override {}
    void closePopovers() override {}
    void markForcedTermination() override { forcedTermination = true; }
    // Merely recorded, so the test process carries on. hasEnded() hands the same flag back to the
    // connection.
    void endProgram() override { ended = true; }
    bool hasEnded() const override { return ended; }
    // Passed on to the store, unlike the flags kept in this object.
    void setKeyboardSettingsChanged(bool changed) override {
        AppParam::keyboardSettingsChanged = changed;
    }
    void updateKeyboardSettingsChanged() override {}
    void setShownDeviceName(const std::string& name) override { shownName = name; }
    void setShownHardNumber(const std::string& number) override { hardNumber = number; }
    std::string shownHardNumber() const override { return hardNumber; }
    void setApcMenuEnabled() override {}
    void setHeaderButtonsForConnection() override {}
    void disableSendAndUndo() override {}
    // True by default, which puts most tests after the window's first appearance; one test turns
    // it off before connecting.
    bool doneLaunchWillAppear() const override { return appeared; }
    // The series goes into an optional, so a call that did not happen differs from any series that
    // could be shown.
    void showConnectedPanels(Q3_KeyboardRerirezType, Q3_KeyboardSeries series) override {
        panelsFor = series;
    }
    void showKeyboardPicture(KeyboardEntryQ3&) override { ++pictures; }
    void showKeyboardError() override { ++errorViews; }
    void setDialogMask(bool) override {}
    void removeMaskView() override {}

    bool appeared = true;
    bool polling = false;
    bool forcedTermination = false;
    bool ended = false;
    std::string shownName;
    std::string hardNumber;
    std::optional<Q3_KeyboardSeries> panelsFor;
    int pictures = 0;
    int errorViews = 0;
};

// Sets up the connection with its two keyboards in a fixed order: clean store and folder,
// simulated backend, program startup, then the connection. TearDown undoes this from the other
// end.
class DeviceConnectionTest : public kalvero::test::QtMainLoop {
  protected:
    void SetUp() override {
        AppParam::resetForTesting();
        // Assigned in place, so the host keeps its address for the connection built on it below,
        // while flags and counters return to their first values.
        host = RecordingHost();
        // Drops device info files of an earlier run, which would otherwise satisfy the checks for
        // their existence.
        fs::remove_all(*platform::Folders::sharedFolder());
        sim = std::make_unique<devsim::test::SimRig>(kKeyboards);
        platform::HidBackend::setCurrent(sim->backend);
        ASSERT_TRUE(ProgramStartup().run());
        connection = std::make_unique<DeviceConnection>(host);
    }

    void TearDown() override {
        // The connection goes first, while host and backend still exist. The backend is then unset
        // before the rig it came from is destroyed.
        connection.reset();
        platform::HidBackend::setCurrent(nullptr);
        sim.reset();
        DeviceLockFile::deletefolder();
    }

    // The file name carries the location in decimal: 0x01100000 is looked for as
    // ".deviceInfo_17825792".
    static bool deviceInfoFileExists(std::int64_t location) {
        return fs::exists(*platform::Folders::sharedFolder() + "/.infoDevices/.deviceInfo_" +
                          std::to_string(location));
    }

    RecordingHost host;
    std::unique_ptr<devsim::test::SimRig> sim;
    // Declared after host and sim, so it is destroyed before them even if TearDown did not run.
    std::unique_ptr<DeviceConnection> connection;
};

TEST_F(DeviceConnectionTest, ConnectsTheChosenKeyboardAndShowsItThroughTheHost) {
    const struct {
        std::int64_t chosen;
        Q3_KeyboardSeries series;
    } cases[] = {{kQ4, Q3_KeyboardSeries::Q4}, {kQ3S, Q3_KeyboardSeries::Q3S}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        // Gives each case a new host and connection, so the picture count below starts at zero.
        // The first pass undoes the framework's own SetUp, and the last set is left for its
        // TearDown.
        TearDown();
        SetUp();
        // Must come after SetUp, which resets the store, and before the enumeration that reads the
        // choice.
        AppParam::selectDeviceLocation = c.chosen;
        connection->initKeyboardEnum();

        EXPECT_EQ(connection->conectDeviceLocation(), c.chosen);
        // Both keyboards are listed although one is connected.
        EXPECT_EQ(connection->deviceList().size(), 2u);
        const auto keyboard = DeviceConnection::connectedKeyboard();
        ASSERT_NE(keyboard, nullptr);
        EXPECT_EQ(keyboard->keyboardSeries, c.series);
        EXPECT_EQ(host.pictures, 1);
        EXPECT_EQ(host.panelsFor, c.series);
        EXPECT_TRUE(host.polling);
        EXPECT_FALSE(host.hardNumber.empty());
        EXPECT_TRUE(deviceInfoFileExists(c.chosen));
    }
}

TEST_F(DeviceConnectionTest, BeforeTheFirstAppearanceThePanelsAndPollingWait) {
    host.appeared = false;
    AppParam::selectDeviceLocation = kQ4;
    connection->initKeyboardEnum();
    EXPECT_EQ(connection->conectDeviceLocation(), kQ4);
    EXPECT_EQ(host.pictures, 1);
    // The connection is complete and the picture shown, but the steps that need a visible window
    // have not been asked for.
    EXPECT_FALSE(host.panelsFor.has_value());
    EXPECT_FALSE(host.polling);
}

TEST_F(DeviceConnectionTest, LosingTheConnectedKeyboardEndsTheProgramWithoutItsChecks) {
    AppParam::selectDeviceLocation = kQ4;
    connection->initKeyboardEnum();
    ASSERT_EQ(connection->conectDeviceLocation(), kQ4);
    const auto connected = DeviceConnection::connectedKeyboard();

    ASSERT_TRUE(sim->server->unplug(kQ4));
    // Called directly, in place of the window's own notice, after the simulator has removed the
    // keyboard.
    connection->PlugOffKeyboard();
    // The end of the program is queued and not part of the call above, so the loop has to run,
    // within a bound, before the flag can be checked.
    EXPECT_TRUE(kalvero::test::pumpUntil([&] { return host.ended; },
                                         kalvero::test::WaitBound{10.0, std::chrono::seconds(30)}));
    EXPECT_TRUE(host.forcedTermination);
    EXPECT_FALSE(host.polling);
    // Location 0 stands for no connection.
    EXPECT_EQ(connection->conectDeviceLocation(), 0);
    // The store holds an unbound entry in the lost keyboard's place.
    EXPECT_NE(DeviceConnection::connectedKeyboard(), connected);
    EXPECT_FALSE(deviceInfoFileExists(kQ4));
}

TEST_F(DeviceConnectionTest, LosingAnotherKeyboardKeepsTheConnection) {
    AppParam::selectDeviceLocation = kQ4;
    connection->initKeyboardEnum();
    const auto connected = DeviceConnection::connectedKeyboard();

    ASSERT_TRUE(sim->server->unplug(kQ3S));
    connection->PlugOffKeyboard();
    // What the unplug queued (the end of a lost connection comes that way).
    ASSERT_TRUE(kalvero::test::pumpPastQueue());
    // Checked after the queue has been worked off; before that, the flags would be false even if
    // an end were on its way.
    EXPECT_FALSE(host.ended);
    EXPECT_FALSE(host.forcedTermination);
    EXPECT_EQ(connection->conectDeviceLocation(), kQ4);
    // The same entry as before, so the keyboard was neither dropped nor connected a second time.
    EXPECT_EQ(DeviceConnection::connectedKeyboard(), connected);
    EXPECT_TRUE(deviceInfoFileExists(kQ4));
}

}  // namespace
}  // namespace kalvero::q3::test
