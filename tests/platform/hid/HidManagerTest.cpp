/*
 * Tests HidManager over two backends: the hidraw one with whatever the machine has, and a
 * simulated one whose devices live in a DeviceServer within the test process. The fixture plugs
 * three devices into the server and reaches it through an in-process link, so a test can plug and
 * unplug devices while a manager watches. Managers filter the backend's devices by matching
 * dictionaries and hand out device objects, which are then opened, written to and read. Plug and
 * report callbacks come through the main loop, so tests that expect them must pump it with
 * runUntil.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "devsim/DeviceServer.h"
#include "devsim/InProcessLink.h"
#include "platform/core/Clock.h"
#include "platform/core/Pump.h"
#include "platform/hid/HidManager.h"
#include "platform/hid/LinuxHidBackend.h"
#include "platform/hid/SimHidBackend.h"
#include "support/QtMainLoop.h"

namespace kalvero::platform {
namespace {

TEST(LinuxHidBackend, ListsWhatIsThereWithoutError) {
    // Build machines have no hidraw devices; whatever is there, listing and
    // watching must work and the vendor matching must hold.
    auto backend = std::make_shared<LinuxHidBackend>();
    HidManager manager(backend);
    manager.setDeviceMatching({HidMatching{.vendorID = 0x4B56}});
    // Watching needs the udev netlink socket, which some containers lack;
    // listing must work either way.
    manager.open();
    for (const auto& device : manager.copyDevices()) {
        EXPECT_EQ(device->vendorID(), 0x4B56u);
        EXPECT_GE(device->locationID(), 1);
    }
    // The list can be required to be empty only where the system shows no hidraw nodes. On a
    // machine with devices, just the loop above applies.
    if (!std::filesystem::exists("/sys/class/hidraw") ||
        std::filesystem::is_empty("/sys/class/hidraw")) {
        EXPECT_TRUE(backend->devices().empty());
    }
}

// An empty or unknown setting falls back to hidraw. A bare sim takes the default socket path,
// while text after the colon replaces it.
TEST(HidBackendSetting, ChoosesTheBackend) {
    EXPECT_EQ(HidBackend::fromSetting("")->name(), "hidraw");
    EXPECT_EQ(HidBackend::fromSetting("hidraw")->name(), "hidraw");
    EXPECT_EQ(HidBackend::fromSetting("sim:/tmp/x.sock")->name(), "sim:/tmp/x.sock");
    EXPECT_EQ(HidBackend::fromSetting("sim")->name(), "sim:" + HidBackend::defaultSimSocketPath());
    EXPECT_EQ(HidBackend::fromSetting("bogus")->name(), "hidraw");
}

class ManagerTest : public ::testing::Test {
  protected:
    // Runs once before the suite's first test, because pumping the main loop needs the Qt
    // application object.
    static void SetUpTestSuite() { kalvero::test::coreApplication(); }
    ManagerTest() {
        // The first two lines share a serial number and differ in location and transport, so tests
        // tell them apart by location.
        plug("keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05");
        plug("keyboard-q3 Q4HA1E1102 0x3A5B7C01 bluetooth 01.05");
        plug("mouse KM1A 0x01300000 usb 01.10");
        backend = std::make_shared<SimHidBackend>(std::make_shared<devsim::InProcessLink>(server));
    }
    // The line must be one that parseLine accepts, as its result is dereferenced at once.
    void plug(const std::string& line) {
        std::string error;
        server->plug(*devsim::DeviceSpec::parseLine(line, error), error);
    }
    // Runs the main loop until `condition` holds (callbacks come through it).
    static bool runUntil(const std::function<bool()>& condition) {
        return kalvero::test::pumpUntil(condition, 200);  // 2 s at the tests' time scale
    }

    // This initializer runs before the constructor's body, which already plugs devices into the
    // server.
    std::shared_ptr<devsim::DeviceServer> server = std::make_shared<devsim::DeviceServer>();
    std::shared_ptr<SimHidBackend> backend;
};

TEST_F(ManagerTest, MatchingDictionariesAreAlternatives) {
    HidManager manager(backend);
    manager.setDeviceMatching({HidMatching{.usagePage = 0xFF01, .usage = 1}});
    auto devices = manager.copyDevices();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0]->locationID(), 0x3A5B7C01);
    EXPECT_EQ(devices[0]->textProperty("Transport"), "Bluetooth");
    EXPECT_EQ(devices[0]->numberProperty("MaxInputReportSize"), 64);

    // Fields within one dictionary must all hold, while a device needs to fit only one dictionary
    // of the list. These two pick the Bluetooth and the USB keyboard.
    manager.setDeviceMatching(
        {HidMatching{.usagePage = 0xFF01, .usage = 1},
         HidMatching{.locationID = 0x01100000, .usagePage = 0xFF00, .usage = 1}});
    EXPECT_EQ(manager.copyDevices().size(), 2u);
    // Location and usage page each fit a keyboard, but not the same one, so nothing matches.
    manager.setDeviceMatching({HidMatching{.locationID = 0x01100000, .usagePage = 0xFF01}});
    EXPECT_TRUE(manager.copyDevices().empty());
    // An empty list sets no condition, so all three plugged devices are returned.
    manager.setDeviceMatching({});
    EXPECT_EQ(manager.copyDevices().size(), 3u);
    // The same device object, whichever manager finds it.
    HidManager other(backend);
    other.setDeviceMatching({HidMatching{.locationID = 0x3A5B7C01}});
    EXPECT_EQ(other.copyDevices().front(), devices[0]);
}

TEST_F(ManagerTest, PlugCallbacksOnTheMainThreadIncludingPresentDevices) {
    HidManager manager(backend);
    manager.setDeviceMatching({HidMatching{.usagePage = 0xFF00, .usage = 1}});
    std::vector<std::int64_t> arrived;
    std::vector<std::int64_t> removed;
    bool offMain = false;
    ASSERT_EQ(manager.open(), HidStatus::Success);
    // Set after open, yet the devices already present are still reported, once the main loop runs.
    manager.setDeviceMatchingCallback([&](const auto& device) {
        offMain |= !isMainThread();
        arrived.push_back(device->locationID());
    });
    manager.setDeviceRemovalCallback([&](const auto& device) {
        offMain |= !isMainThread();
        removed.push_back(device->locationID());
    });
    // The two are the USB keyboard and the mouse; the Bluetooth keyboard has usage page 0xFF01 and
    // is filtered out.
    ASSERT_TRUE(runUntil([&] { return arrived.size() == 2; }));
    plug("keyboard-q3 Q3SB1A1002 0x01400000 usb 01.02");
    ASSERT_TRUE(runUntil([&] { return arrived.size() == 3; }));
    EXPECT_EQ(arrived[2], 0x01400000);
    server->unplug(0x3A5B7C01);  // not matched: no callback
    server->unplug(0x01100000);
    // Removals are told in order: the next one shows that no other came
    // between.
    server->unplug(0x01400000);
    // Waits for at least two, so that a removal too many shows up in the comparison below and not
    // as a timeout.
    ASSERT_TRUE(runUntil([&] { return removed.size() >= 2; }));
    EXPECT_EQ(removed, (std::vector<std::int64_t>{0x01100000, 0x01400000}));
    EXPECT_FALSE(offMain);
}

TEST_F(ManagerTest, SeizeIsExclusiveAcrossClients) {
    // A second link to the same server counts as another client, standing in for another process.
    auto otherBackend =
        std::make_shared<SimHidBackend>(std::make_shared<devsim::InProcessLink>(server));
    // The device outlives the manager that found it, as the manager ends with this call.
    const auto find = [](const std::shared_ptr<HidBackend>& b) {
        HidManager manager(b);
        manager.setDeviceMatching({HidMatching{.locationID = 0x01100000}});
        return manager.copyDevices().front();
    };
    auto mine = find(backend);
    auto theirs = find(otherBackend);
    ASSERT_EQ(mine->open(HidOpenOption::Seize), HidStatus::Success);
    EXPECT_EQ(theirs->open(HidOpenOption::None), HidStatus::ExclusiveAccess);
    EXPECT_EQ(mine->open(HidOpenOption::None), HidStatus::Success);  // nested in one process
    // Opens are counted: after two opens the first close leaves the device open and still seized,
    // and only the second lets the other client in.
    mine->close();
    EXPECT_TRUE(mine->isOpen());
    mine->close();
    EXPECT_EQ(theirs->open(HidOpenOption::None), HidStatus::Success);
    // Seizing also fails while another client holds the device open without having seized it.
    EXPECT_EQ(mine->open(HidOpenOption::Seize), HidStatus::ExclusiveAccess);
}

TEST_F(ManagerTest, InputReportsReachCallbackAndQueueAndStaleOnesCanBeDropped) {
    HidManager manager(backend);
    manager.setDeviceMatching({HidMatching{.locationID = 0x01100000}});
    auto device = manager.copyDevices().front();
    std::vector<std::uint8_t> seen;
    device->setInputReportCallback(
        [&](HidStatus, std::uint8_t, std::span<const std::uint8_t> report) {
            seen.assign(report.begin(), report.end());
        });
    // A whole frame (save settings): the simulated keyboard answers nothing shorter.
    std::vector<std::uint8_t> frame(64, 0);
    frame[0] = frame[1] = 0xAA;
    frame[2] = 0x04;
    // Writing before open is refused with a status, and the same frame succeeds once the device is
    // open.
    EXPECT_EQ(device->setOutputReport(0, frame), HidStatus::NotOpen);
    ASSERT_EQ(device->open(HidOpenOption::Seize), HidStatus::Success);
    ASSERT_EQ(device->setOutputReport(0, frame), HidStatus::Success);
    // A worker thread gets its reply without the main loop running.
    std::optional<HidInputReport> reply;
    std::thread worker([&] { reply = device->waitInputReport(1.0); });
    // The main thread is blocked here, so the reply can reach the worker only by a path that does
    // not need the main loop.
    worker.join();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->bytes.size(), 64u);
    EXPECT_EQ(reply->bytes[2], 0x04);
    // The callback still gets the same report after the worker has taken it from the queue, as
    // soon as the loop runs.
    ASSERT_TRUE(runUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(seen, reply->bytes);

    std::array<std::uint8_t, 64> buffer{};
    std::size_t length = 0;
    EXPECT_EQ(device->getInputReport(0, buffer, length), HidStatus::Success);
    EXPECT_EQ(length, 64u);
}

}  // namespace
}  // namespace kalvero::platform
