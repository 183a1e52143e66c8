// A firmware update from the hub's card to the simulated keyboard and back,
// as the keyboard's frame log, the files and the session bus show it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Device/DeviceLockFile.h"
#include "CommonSource/Device/DeviceLockFirmupdate.h"
#include "CommonSource/Device/IDeviceEntry.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "devsim/KeyboardQ3Model.h"
#include "devsim/SimRig.h"
#include "hub/DeviceInfoController.h"
#include "hub/DeviceInfoListViewController.h"
#include "hub/DialogFirmwareFileSelect.h"
#include "hub/HubActivity.h"
#include "hub/InterAppRequest.h"
#include "hub/MainViewController.h"
#include "platform/core/Clock.h"
#include "platform/core/Folders.h"
#include "platform/core/Pump.h"
#include "platform/hid/HidBackend.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/ui/FilePanel.h"

namespace kalvero::hub {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::int64_t kLocation = 0x01100000;

bool pumpUntil(const std::function<bool()>& done, double seconds = 400.0) {
    const double end = platform::Clock::now() + seconds;
    while (!done() && platform::Clock::now() < end) {
        platform::pump(0.05);
    }
    return done();
}

// The command of a host frame (after "AA AA"), or 0.
std::uint8_t commandOf(const Bytes& frame) {
    for (std::size_t i = 0; i + 2 < frame.size(); ++i) {
        if (frame[i] == 0xAA && frame[i + 1] == 0xAA) {
            return frame[i + 2];
        }
    }
    return 0;
}

// An open panel that answers at once with the path its chooser gives.
class ChoosingPanel : public platform::FilePanel {
  public:
    explicit ChoosingPanel(std::function<std::string()> chooser) : chooser_(std::move(chooser)) {}
    Result run(QWidget*, const Request&) override {
        return {true, QString::fromStdString(chooser_())};
    }
    bool isVisible() const override { return false; }
    void close() override {}

  private:
    std::function<std::string()> chooser_;
};

class FirmwareUpdate : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "kalvero-voziduv-test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    static void TearDownTestSuite() { app_.reset(); }

    void SetUp() override {
        AppParam::resetForTesting();
        AppParam::appLanguage = AppLanguage::English;
        std::error_code ec;
        fs::remove_all(*platform::Folders::userApplicationSupport() + "/Danovik", ec);
        platform::HidBackend::setCurrent(sim.backend);
        AppUtil::setMessageBoxPresenter(
            [this](const std::string& key, const std::string&, const std::string&) {
                messages.push_back(key);
                return 1;
            });
        platform::FilePanel::setFactory([this] {
            return std::make_unique<ChoosingPanel>([this] {
                lockSeenDuringDialog = lockHeld();
                return firmwarePath;
            });
        });
        observer = platform::DistributedNotificationCenter::defaultCenter().addObserver(
            InterAppRequest::kFirmupdateCompleted,
            [this](const std::string&, const platform::UserInfo&) { ++completed; });
    }
    void TearDown() override {
        platform::DistributedNotificationCenter::defaultCenter().removeObserver(observer);
        controller.reset();
        platform::FilePanel::setFactory(nullptr);
        AppUtil::setMessageBoxPresenter(nullptr);
        platform::HidBackend::setCurrent(nullptr);
        DeviceLockFile::deletefolder();
        AppParam::resetForTesting();
    }

    devsim::KeyboardQ3Model& model() {
        devsim::KeyboardQ3Model* found = nullptr;
        keyboard->withModel(
            [&](devsim::DeviceModel& m) { found = &dynamic_cast<devsim::KeyboardQ3Model&>(m); });
        return *found;
    }
    bool lockHeld() const {
        return fs::exists(*platform::Folders::sharedFolder() + "/.lockDevices/" +
                          DeviceLockFirmupdate::kFirmupdatePrefix + std::to_string(kLocation));
    }
    // A 65,536-byte image for the simulated keyboard, version 01.07, as a .kvb file.
    Bytes writeFirmware() {
        Bytes image(65536);
        for (std::size_t i = 0; i < image.size(); ++i) {
            image[i] = static_cast<std::uint8_t>(i * 31 + 7);
        }
        std::copy_n(model().workingRom().begin(), 8, image.end() - 16);
        const std::array<std::uint8_t, 4> version = {0x00, 0x01, 0x00, 0x07};
        std::copy(version.begin(), version.end(), image.end() - 8);
        std::memcpy(&*(image.end() - 4), "KVFW", 4);
        const std::uint16_t crc = AppUtil::calc_crc(image);
        firmwarePath = *platform::Folders::userApplicationSupport() + "/fw/Q4.kvb";
        fs::create_directories(fs::path(firmwarePath).parent_path());
        std::ofstream file(firmwarePath, std::ios::binary);
        file.put(static_cast<char>(crc & 0xFF));
        file.put(static_cast<char>(crc >> 8));
        file.write(reinterpret_cast<const char*>(image.data()),
                   static_cast<std::streamsize>(image.size()));
        return image;
    }
    MainViewController& start() {
        controller = std::make_unique<MainViewController>();
        controller->viewDidLoad();
        controller->viewWillAppear();
        EXPECT_TRUE(pumpUntil([&] {
            return controller->deviceInfoList->deviceInfos().size() == 1 && !HubActivity::isBusy();
        }));
        return *controller;
    }
    // Presses the card's firmware button and confirms the dialog when it shows.
    void update(MainViewController& hub) {
        auto* timer = new QTimer(qApp);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, &hub] {
            if (hub.dialogFirmSelect && hub.dialogFirmSelect->window() &&
                hub.dialogFirmSelect->window()->isVisible()) {
                timer->stop();
                timer->deleteLater();
                hub.dialogFirmSelect->pushSelect();
                hub.dialogFirmSelect->pushUpdate();
            }
        });
        timer->start(10);
        ASSERT_TRUE(pumpUntil([&] {
            const auto cards = hub.deviceInfoList->deviceInfos();
            return !HubActivity::isBusy() && cards.size() == 1 && cards.front();
        }));
        hub.deviceInfoList->deviceInfos().front()->pushFWUpdate();
    }
    // Adds `kind` to the keyboard's next frame once `block` blocks went out.
    void faultAtBlock(long block, devsim::FaultKind kind, int count = 1) {
        auto* watch = new QTimer(qApp);
        QObject::connect(watch, &QTimer::timeout, watch, [this, watch, block, kind, count] {
            const auto frames = hostFrames();
            if (std::count_if(frames.begin(), frames.end(),
                              [](const Bytes& f) { return commandOf(f) == 0xE2; }) >= block) {
                watch->stop();
                watch->deleteLater();
                keyboard->addFault(devsim::Fault{kind, count});
            }
        });
        watch->start(1);
    }
    std::vector<Bytes> hostFrames() {
        std::vector<Bytes> frames;
        for (const auto& record : keyboard->frameLog().records()) {
            if (record.fromHost) {
                frames.push_back(record.bytes);
            }
        }
        return frames;
    }

    devsim::test::SimRig sim{{"keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05"}};
    // The same device while it is away for its reboot and restart.
    std::shared_ptr<devsim::SimulatedDevice> keyboard = sim.server->device(kLocation);
    std::unique_ptr<MainViewController> controller;
    std::vector<std::string> messages;
    std::string firmwarePath;
    bool lockSeenDuringDialog = false;
    int completed = 0;
    platform::DistributedNotificationCenter::ObserverId observer = 0;
    static inline std::unique_ptr<QApplication> app_;
};

TEST_F(FirmwareUpdate, TheImageGoesOutInBlocksAndTheKeyboardComesBackWithItsNewVersion) {
    const Bytes image = writeFirmware();
    MainViewController& hub = start();
    keyboard->frameLog().clear();
    update(hub);
    EXPECT_TRUE(lockSeenDuringDialog);
    EXPECT_FALSE(lockHeld());
    EXPECT_EQ(messages, (std::vector<std::string>{"CheckKeyboardFirmwareUpdate",
                                                  "CheckNotDisconnectUSBCacle"}));

    std::vector<Bytes> updateFrames;
    for (const Bytes& frame : hostFrames()) {
        if (commandOf(frame) >= 0xE0 && commandOf(frame) <= 0xE3) {
            updateFrames.push_back(frame);
        }
    }
    ASSERT_EQ(updateFrames.size(), 1U + 1U + 1150U + 1U);
    EXPECT_EQ(commandOf(updateFrames.front()), 0xE0);
    EXPECT_EQ(commandOf(updateFrames[1]), 0xE1);
    EXPECT_EQ(commandOf(updateFrames.back()), 0xE3);
    EXPECT_EQ(model().updater().lastImage(), image);
    EXPECT_EQ(model().firmware(), (std::array<std::uint8_t, 4>{0x00, 0x01, 0x00, 0x07}));
    EXPECT_EQ(AppParam::firmwareFilePath, firmwarePath);
    EXPECT_TRUE(pumpUntil([&] { return completed == 1; }));
    EXPECT_TRUE(pumpUntil([&] {
        const auto cards = hub.deviceInfoList->deviceInfos();
        return cards.size() == 1 && cards.front() && cards.front()->firmVersion == "01.07";
    }));
}

TEST_F(FirmwareUpdate, AnUnplugMidTransferAbortsClosesAndRefreshes) {
    writeFirmware();
    MainViewController& hub = start();
    keyboard->frameLog().clear();
    // The keyboard goes away at block 100.
    faultAtBlock(100, devsim::FaultKind::Unplug);
    update(hub);
    EXPECT_EQ(messages.back(), "FailedToUpdateFirmware");
    EXPECT_FALSE(lockHeld());
    EXPECT_TRUE(pumpUntil([&] { return completed == 1; }));
    EXPECT_TRUE(pumpUntil([&] { return hub.deviceInfoList->deviceInfos().empty(); }));
    EXPECT_FALSE(AppParam::device()->hidIsOpened());
}

TEST_F(FirmwareUpdate, AWrongEchoLeavesTheKeyboardInItsUpdater) {
    writeFirmware();
    MainViewController& hub = start();
    // Every try of the transaction fails: the update ends at its first failure.
    faultAtBlock(100, devsim::FaultKind::WrongEcho, 5);
    update(hub);
    EXPECT_EQ(messages.back(), "FailedToUpdateFirmware");
    EXPECT_FALSE(lockHeld());
    EXPECT_TRUE(pumpUntil([&] { return completed == 1; }));
    EXPECT_FALSE(AppParam::device()->hidIsOpened());
    EXPECT_TRUE(model().isInUpdater());
    // What the hub lists for a keyboard in its updater: the keyboard answers the
    // model question only in its short form, so the enumerator takes it for no
    // device of the suite; no card, so no firmware button to retry with.
    ASSERT_TRUE(pumpUntil([&] { return !HubActivity::isBusy(); }));
    hub.keyboardListChanged();
    ASSERT_TRUE(pumpUntil([&] { return !HubActivity::isBusy(); }));
    platform::pump(0.5);
    EXPECT_TRUE(hub.deviceInfoList->deviceInfos().empty());
    EXPECT_TRUE(hub.devices.rerirezDeviceList.empty());
}

// A keyboard that does not come back: after the reboot the open's own error
// ends the run as an aborted update; after the restart it is not found.
TEST_F(FirmwareUpdate, AKeyboardNotBackAfterTheRebootAbortsTheUpdate) {
    writeFirmware();
    MainViewController& hub = start();
    std::string error;
    ASSERT_TRUE(model().control("firmware-return", std::vector<std::int64_t>{0}, error));
    update(hub);
    EXPECT_EQ(messages.back(), "FailedToUpdateFirmware");
    EXPECT_FALSE(lockHeld());
    EXPECT_TRUE(pumpUntil([&] { return completed == 1; }));
    EXPECT_TRUE(pumpUntil([&] { return hub.deviceInfoList->deviceInfos().empty(); }));
}

TEST_F(FirmwareUpdate, AKeyboardNotBackAfterTheRestartIsNotFound) {
    writeFirmware();
    MainViewController& hub = start();
    auto* watch = new QTimer(qApp);
    QObject::connect(watch, &QTimer::timeout, watch, [this, watch] {
        const auto frames = hostFrames();
        if (std::any_of(frames.begin(), frames.end(),
                        [](const Bytes& f) { return commandOf(f) == 0xE1; })) {
            watch->stop();
            watch->deleteLater();
            std::string error;
            model().control("firmware-return", std::vector<std::int64_t>{0}, error);
        }
    });
    watch->start(1);
    update(hub);
    EXPECT_EQ(messages.back(), "KeyboardNotFound");
    EXPECT_TRUE(pumpUntil([&] { return completed == 1; }));
}

TEST_F(FirmwareUpdate, AFileChangedAfterItsCheckIsNotSent) {
    writeFirmware();
    MainViewController& hub = start();
    keyboard->frameLog().clear();
    AppUtil::setMessageBoxPresenter(
        [this](const std::string& key, const std::string&, const std::string&) {
            messages.push_back(key);
            if (key == "CheckNotDisconnectUSBCacle") {
                std::fstream file(firmwarePath, std::ios::in | std::ios::out | std::ios::binary);
                file.seekp(100);
                file.put('x');
            }
            return 1;
        });
    update(hub);
    EXPECT_EQ(messages.back(), "FailedToAccessFile");
    for (const Bytes& frame : hostFrames()) {
        EXPECT_NE(commandOf(frame), 0xE0) << "nothing is sent to the keyboard";
    }
}

}  // namespace
}  // namespace kalvero::hub
