// A firmware update from the hub's card to the simulated keyboard and back,
// as the keyboard's frame log, the files and the session bus show it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CommonSource/Controls/DialogMessageBox.h"
#include "CommonSource/Controls/MainView.h"
#include "CommonSource/Controls/MessageBoxPresenter.h"
#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Device/DeviceLockFile.h"
#include "CommonSource/Device/DeviceLockFirmupdate.h"
#include "CommonSource/Device/IDeviceEntry.h"
#include "CommonSource/Device/InterAppNotification.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "devsim/KeyboardQ3Model.h"
#include "devsim/SimRig.h"
#include "hub/DeviceInfoController.h"
#include "hub/DeviceInfoListViewController.h"
#include "hub/DialogFirmwareFileSelect.h"
#include "hub/FirmUpdate.h"
#include "hub/HubActivity.h"
#include "hub/InterAppRequest.h"
#include "hub/MainViewController.h"
#include "hub/RerirezDeviceInfo.h"
#include "platform/core/Clock.h"
#include "platform/core/Folders.h"
#include "platform/core/TimerInterval.h"
#include "platform/hid/HidBackend.h"
#include "platform/ipc/BundleIdentifier.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/ipc/IpcProbeProcess.h"
#include "platform/ipc/ProgramInstance.h"
#include "platform/ui/FilePanel.h"
#include "support/QtMainLoop.h"
#include "support/ScriptedFilePanel.h"
#include "support/WindowInput.h"

namespace kalvero::hub {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using devsim::FrameLog;

constexpr std::int64_t kLocation = 0x01100000;

bool pumpUntil(const std::function<bool()>& done, double seconds = 400.0) {
    return kalvero::test::pumpUntil(done, seconds);
}

// Where the command sits in a host frame: "AA AA" first, then command, flag,
// length and data.
std::size_t commandAt(const Bytes& frame) {
    for (std::size_t i = 0; i + 2 < frame.size(); ++i) {
        if (frame[i] == 0xAA && frame[i + 1] == 0xAA) {
            return i + 2;
        }
    }
    return 0;
}

std::uint32_t littleEndian(const Bytes& frame, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | frame[at + static_cast<std::size_t>(i)];
    }
    return value;
}

// What a second process sees of the keyboard's firmware lock: true when it is
// held and that process could not take it.
bool lockSeenFromAnotherProcess() {
    QProcess probe;
    probe.start(QString::fromLocal8Bit(std::getenv("KALVERO_FIRMWARE_LOCK_PROBE")),
                {"check", QString::number(kLocation)});
    return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
}

// The command of a host frame, or 0.
std::uint8_t commandOf(const Bytes& frame) {
    const std::size_t at = commandAt(frame);
    return at == 0 ? 0 : frame[at];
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
    static void SetUpTestSuite() { kalvero::test::uiApplication(); }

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
                lockSeenDuringDialog = lockSeenFromAnotherProcess();
                return firmwarePath;
            });
        });
        observer = platform::DistributedNotificationCenter::defaultCenter().addObserver(
            InterAppNotification::kFirmupdateCompleted,
            [this](const std::string&, const platform::UserInfo&) { ++completed; });
    }
    void TearDown() override {
        // A notification of this test must not reach the next one's observer.
        settleBus();
        platform::DistributedNotificationCenter::defaultCenter().removeObserver(observer);
        controller.reset();
        platform::FilePanel::setFactory(nullptr);
        AppUtil::setMessageBoxPresenter(nullptr);
        platform::HidBackend::setCurrent(nullptr);
        DeviceLockFile::deletefolder();
        AppParam::resetForTesting();
    }

    devsim::KeyboardQ3Model& model(std::int64_t location = kLocation) {
        devsim::KeyboardQ3Model* found = nullptr;
        sim.server->device(location)->withModel(
            [&](devsim::DeviceModel& m) { found = &dynamic_cast<devsim::KeyboardQ3Model&>(m); });
        return *found;
    }
    bool lockHeld() const {
        return fs::exists(*platform::Folders::sharedFolder() + "/.lockDevices/" +
                          DeviceLockFirmupdate::kFirmupdatePrefix + std::to_string(kLocation));
    }
    // A 65,536-byte image for the simulated keyboard at `location`, version
    // 01.07, as a .kvb file.
    Bytes writeFirmware(std::int64_t location = kLocation) {
        Bytes image(65536);
        for (std::size_t i = 0; i < image.size(); ++i) {
            image[i] = static_cast<std::uint8_t>(i * 31 + 7);
        }
        std::copy_n(model(location).workingRom().begin(), 8, image.end() - 16);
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
    MainViewController& start(std::size_t cards = 1) {
        controller = std::make_unique<MainViewController>();
        controller->viewDidLoad();
        controller->viewWillAppear();
        EXPECT_TRUE(pumpUntil([&] {
            return controller->deviceInfoList->deviceInfos().size() == cards &&
                   !HubActivity::isBusy();
        }));
        return *controller;
    }
    // Presses the firmware button of the card at `location`; `onDialog` runs
    // once the file dialog shows (by default: choose the file and confirm).
    void update(MainViewController& hub,
                std::function<void(DialogFirmwareFileSelect&)> onDialog = nullptr,
                std::int64_t location = kLocation) {
        if (!onDialog) {
            onDialog = [](DialogFirmwareFileSelect& dialog) {
                dialog.pushSelect();
                dialog.pushUpdate();
            };
        }
        auto* timer = new QTimer(qApp);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, &hub, onDialog] {
            if (hub.dialogFirmSelect && hub.dialogFirmSelect->window() &&
                hub.dialogFirmSelect->window()->isVisible()) {
                timer->stop();
                timer->deleteLater();
                onDialog(*hub.dialogFirmSelect);
            }
        });
        timer->start(10);
        ASSERT_TRUE(pumpUntil([&] { return !HubActivity::isBusy() && card(hub, location); }));
        const QPointer<QTimer> waiting(timer);
        card(hub, location)->pushFWUpdate();
        // Refused before the dialog: nothing left to wait for.
        if (waiting) {
            waiting->stop();
            waiting->deleteLater();
        }
    }
    static DeviceInfoController* card(MainViewController& hub, std::int64_t location) {
        for (const auto& shown : hub.deviceInfoList->deviceInfos()) {
            if (shown && shown->deviceLocation == location) {
                return shown;
            }
        }
        return nullptr;
    }
    // Every notification this process posted so far has come back: one posted
    // now arrives after them.
    void settleBus() {
        bool arrived = false;
        auto& center = platform::DistributedNotificationCenter::defaultCenter();
        const auto marker = center.addObserver(
            "FirmwareTestMarker",
            [&](const std::string&, const platform::UserInfo&) { arrived = true; });
        center.post("FirmwareTestMarker");
        EXPECT_TRUE(pumpUntil([&] { return arrived; }));
        center.removeObserver(marker);
    }
    std::vector<std::uint8_t> hostCommands() {
        std::vector<std::uint8_t> commands;
        for (const Bytes& frame : hostFrames()) {
            commands.push_back(commandOf(frame));
        }
        return commands;
    }
    bool anyUpdateCommand() {
        const auto commands = hostCommands();
        return std::any_of(commands.begin(), commands.end(),
                           [](std::uint8_t c) { return c >= 0xE0 && c <= 0xE3; });
    }
    bool anyCommand(std::uint8_t command) {
        const auto commands = hostCommands();
        return std::find(commands.begin(), commands.end(), command) != commands.end();
    }
    // The block indices of the 0xE2 frames sent, in order.
    std::vector<std::uint32_t> blockIndices() {
        std::vector<std::uint32_t> indices;
        for (const Bytes& frame : hostFrames()) {
            if (commandOf(frame) == 0xE2) {
                indices.push_back(littleEndian(frame, commandAt(frame) + 3, 2));
            }
        }
        return indices;
    }
    // The block indices sent, in order, each once: a block sent again right
    // after itself is what the transfer does when its reply came late, and is
    // taken once only as often as `log` shows that retry. The last block
    // (where a transfer ended) keeps its sends.
    std::vector<std::uint32_t> blocksOnce(const std::string& log) {
        std::vector<std::uint32_t> indices = blockIndices();
        const std::uint32_t last = indices.empty() ? 0 : indices.back();
        std::vector<std::uint32_t> once;
        for (const std::uint32_t index : indices) {
            if (once.empty() || once.back() != index || index == last) {
                once.push_back(index);
            }
        }
        const std::size_t retries = countOf(log, "keyboard not response! retry send report");
        EXPECT_LE(indices.size() - once.size(), retries) << "a block went again without a retry";
        return once;
    }
    static std::size_t countOf(const std::string& text, const std::string& line) {
        std::size_t found = 0;
        for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
            ++found;
        }
        return found;
    }
    // Runs update() with the log of the transfer kept for blocksOnce().
    std::string updateLogged(MainViewController& hub) {
        testing::internal::CaptureStdout();
        update(hub);
        const std::string log = testing::internal::GetCapturedStdout();
        std::fputs(log.c_str(), stdout);
        return log;
    }
    // Runs `then` once, as soon as the keyboard has been sent `count` frames
    // with `command` (while the hub started by start() lives).
    void onceSent(std::uint8_t command, long count, std::function<void()> then) {
        auto* watch = new QTimer(controller.get());
        QObject::connect(watch, &QTimer::timeout, watch, [this, watch, command, count, then] {
            const auto frames = hostFrames();
            if (std::count_if(frames.begin(), frames.end(), [command](const Bytes& f) {
                    return commandOf(f) == command;
                }) >= count) {
                watch->stop();
                watch->deleteLater();
                then();
            }
        });
        watch->start(1);
    }
    // Adds `kind` to the keyboard's next frame once `block` blocks went out.
    void faultAtBlock(long block, devsim::FaultKind kind, int count = 1) {
        onceSent(0xE2, block, [this, kind, count] {
            keyboard->addFault(devsim::Fault{kind, count});
        });
    }
    void expectAbortAtOneBlock(const std::string& log, int sends);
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
};

TEST_F(FirmwareUpdate, TheImageGoesOutInBlocksAndTheKeyboardComesBackWithItsNewVersion) {
    const Bytes image = writeFirmware();
    MainViewController& hub = start();
    keyboard->frameLog().clear();
    // Mid-transfer another process looks at the lock, the user tries to quit
    // and a second keyboard is plugged in; once the last block is in,
    // KALVERO Q3 Software tells of a rename, which would read the keyboard.
    constexpr std::int64_t kSecond = 0x01200000;
    bool lockSeenDuringTransfer = false;
    bool quitRefused = false;
    bool progressShown = false;
    bool renamePosted = false;
    std::size_t cardsAtTheLastBlock = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const auto commands = hostCommands();
        if (!lockSeenDuringTransfer && std::count(commands.begin(), commands.end(), 0xE2) >= 500) {
            lockSeenDuringTransfer = lockSeenFromAnotherProcess();
            quitRefused = !hub.windowClosing();
            const auto bars = hub.mainView->findChildren<QProgressBar*>();
            const auto labels = hub.mainView->findChildren<QLabel*>();
            progressShown =
                std::any_of(bars.begin(), bars.end(), [](auto* b) { return b->isVisible(); }) &&
                std::any_of(labels.begin(), labels.end(), [](auto* l) {
                    return l->isVisible() &&
                           l->text() == Theme::localized("KeyboardFirmwareUpdate");
                });
            std::string error;
            const auto spec = devsim::DeviceSpec::parseLine(
                "keyboard-q3 Q3SB1A1002 " + std::to_string(kSecond) + " usb 01.02", error);
            EXPECT_TRUE(spec && sim.server->plug(*spec, error)) << error;
        }
        if (std::count(commands.begin(), commands.end(), 0xE3) > 0) {
            watch.stop();
            cardsAtTheLastBlock = hub.deviceInfoList->deviceInfos().size();
            renamePosted = test::IpcProbeProcess::post({InterAppNotification::kChangeDeviceName,
                                                        QString("DeviceLocation=%1").arg(kLocation),
                                                        "DeviceName="});
        }
    });
    watch.start(1);
    update(hub);
    EXPECT_TRUE(quitRefused);
    EXPECT_TRUE(progressShown);
    EXPECT_EQ(cardsAtTheLastBlock, 1U) << "the list waits for the update";
    EXPECT_TRUE(lockSeenDuringDialog);
    EXPECT_TRUE(lockSeenDuringTransfer);
    EXPECT_TRUE(renamePosted);
    EXPECT_FALSE(lockHeld());
    EXPECT_FALSE(lockSeenFromAnotherProcess());
    EXPECT_EQ(messages, (std::vector<std::string>{"CheckKeyboardFirmwareUpdate",
                                                  "CheckNotDisconnectUSBCacle"}));

    // From the reboot to the end of the transfer the keyboard hears nothing
    // but the update, and nothing at all while it restarts.
    std::vector<FrameLog::Record> frames;
    for (const auto& record : keyboard->frameLog().records()) {
        if (record.fromHost) {
            frames.push_back(record);
        }
    }
    const auto reboot = std::find_if(frames.begin(), frames.end(),
                                     [](const auto& r) { return commandOf(r.bytes) == 0xE0; });
    ASSERT_NE(reboot, frames.end());
    ASSERT_GE(frames.end() - reboot, 1 + 1 + 1150 + 1);
    const Bytes& start = reboot[1].bytes;
    ASSERT_EQ(commandOf(start), 0xE1);
    EXPECT_EQ(littleEndian(start, commandAt(start) + 3, 4), 65536U);
    EXPECT_EQ(littleEndian(start, commandAt(start) + 7, 4), AppUtil::calc_crc(image));
    for (std::uint32_t index = 0; index < 1150; ++index) {
        const Bytes& block = reboot[2 + index].bytes;
        const std::size_t at = commandAt(block);
        ASSERT_EQ(commandOf(block), 0xE2) << index;
        ASSERT_EQ(littleEndian(block, at + 3, 2), index);
        ASSERT_EQ(block[at + 2], (index < 1149 ? 57 : 43) + 2) << index;
    }
    const auto end = reboot + 1 + 1 + 1150;
    ASSERT_EQ(commandOf(end->bytes), 0xE3);
    const auto next = end + 1;
    if (next != frames.end()) {
        EXPECT_GE(next->time, end->time + FirmUpdate::kRestartSeconds)
            << "the restart was disturbed";
    }

    EXPECT_EQ(model().updater().lastImage(), image);
    EXPECT_EQ(model().firmware(), (std::array<std::uint8_t, 4>{0x00, 0x01, 0x00, 0x07}));
    EXPECT_EQ(AppParam::firmwareFilePath, firmwarePath);
    EXPECT_TRUE(pumpUntil([&] { return completed == 1; }));
    // One rebuild after the update: the new version, and the keyboard plugged
    // in meanwhile.
    EXPECT_TRUE(pumpUntil([&] {
        const auto cards = hub.deviceInfoList->deviceInfos();
        return cards.size() == 2 && std::any_of(cards.begin(), cards.end(), [](const auto& card) {
                   return card && card->deviceLocation == kLocation && card->firmVersion == "01.07";
               });
    }));
}

TEST_F(FirmwareUpdate, AnUnplugMidTransferAbortsClosesAndRefreshes) {
    writeFirmware();
    MainViewController& hub = start();
    keyboard->frameLog().clear();
    // The keyboard goes away at block 100.
    faultAtBlock(100, devsim::FaultKind::Unplug);
    const std::string log = updateLogged(hub);
    EXPECT_EQ(messages.back(), "FailedToUpdateFirmware");
    EXPECT_FALSE(lockHeld());
    EXPECT_TRUE(pumpUntil([&] { return completed == 1; }));
    EXPECT_TRUE(pumpUntil([&] { return hub.deviceInfoList->deviceInfos().empty(); }));
    EXPECT_FALSE(AppParam::device()->hidIsOpened());
    // The blocks up to the one it took with it, in order, and nothing after.
    EXPECT_FALSE(anyCommand(0xE3));
    const std::vector<std::uint32_t> indices = blocksOnce(log);
    ASSERT_GT(indices.size(), 100U);
    for (std::uint32_t i = 0; i < indices.size(); ++i) {
        ASSERT_EQ(indices[i], i);
    }
}

// A wrong echo ends the transfer at that block; the keyboard stays in its
// updater. `sends`: how often the failed block went out.
void FirmwareUpdate::expectAbortAtOneBlock(const std::string& log, int sends) {
    EXPECT_EQ(messages.back(), "FailedToUpdateFirmware");
    EXPECT_FALSE(lockHeld());
    EXPECT_TRUE(pumpUntil([&] { return completed == 1; }));
    EXPECT_FALSE(AppParam::device()->hidIsOpened());
    EXPECT_TRUE(model().isInUpdater());
    EXPECT_FALSE(anyCommand(0xE3)) << "nothing after the failed block";
    const std::vector<std::uint32_t> indices = blocksOnce(log);
    ASSERT_GT(indices.size(), 100U);
    const std::uint32_t failed = indices.back();
    EXPECT_EQ(std::count(indices.begin(), indices.end(), failed), sends);
    EXPECT_EQ(indices.size(), failed + static_cast<std::uint32_t>(sends));

    // What the hub lists for a keyboard in its updater: the keyboard answers the
    // model question only in its short form, so the enumerator takes it for no
    // device of the suite; no card, so no firmware button to retry with.
    MainViewController& hub = *controller;
    ASSERT_TRUE(pumpUntil([&] { return !HubActivity::isBusy(); }));
    hub.keyboardListChanged();
    // The cards follow the list in a call 0.1 s later: a timer started after
    // it, twice as long, fires after it.
    ASSERT_TRUE(kalvero::test::pumpPastTimer(0.2));
    ASSERT_TRUE(pumpUntil([&] { return !HubActivity::isBusy(); }));
    EXPECT_TRUE(hub.deviceInfoList->deviceInfos().empty());
    EXPECT_TRUE(hub.devices.rerirezDeviceList.empty());
}

TEST_F(FirmwareUpdate, ABlockAnsweredWithAnotherIndexEndsTheUpdateThere) {
    writeFirmware();
    MainViewController& hub = start();
    std::string error;
    ASSERT_TRUE(model().control("firmware-wrong-echo", std::vector<std::int64_t>{100}, error));
    const std::string log = updateLogged(hub);
    // The index is checked after the transaction: the block is not sent again.
    expectAbortAtOneBlock(log, 1);
}

TEST_F(FirmwareUpdate, AReplyToAnotherCommandOnEveryTryEndsTheUpdateThere) {
    writeFirmware();
    MainViewController& hub = start();
    faultAtBlock(100, devsim::FaultKind::WrongEcho, 5);
    const std::string log = updateLogged(hub);
    // The transaction's own three tries, then the update ends. After the
    // first reply the link is in doubt, and the device-information command
    // that would bring it back in step is answered with a wrong echo too, so
    // the block itself goes out once.
    expectAbortAtOneBlock(log, 1);
}

// How an update ends, with a second keyboard plugged in throughout: the
// keyboard back with its new firmware; not back after the reboot, where the
// open's own error ends the run as an aborted update; not back after the
// restart, where it is not found; left in its updater by a block answered
// with another index, where it is present but listed no more.
struct UpdateEnd {
    std::string name;
    // What the keyboard is made to do (none: nothing) and after which frame
    // to it (0: from the start).
    std::string control;
    std::int64_t argument;
    std::uint8_t after;
    // The last message the hub showed.
    std::string message;
    bool listedAfter;
};

class EveryUpdateEnd : public FirmwareUpdate, public ::testing::WithParamInterface<UpdateEnd> {
  protected:
    static constexpr std::int64_t kSecond = 0x01200000;

    void control(const UpdateEnd& c) {
        std::string error;
        EXPECT_TRUE(model().control(c.control, std::vector<std::int64_t>{c.argument}, error))
            << error;
    }
};

TEST_P(EveryUpdateEnd, OneRefreshTheCardsRebuiltAnEmptyEntryAndTheNotice) {
    const UpdateEnd& c = GetParam();
    writeFirmware();
    std::string error;
    const auto second = devsim::DeviceSpec::parseLine(
        "keyboard-q3 Q3SB1A1002 " + std::to_string(kSecond) + " usb 01.02", error);
    ASSERT_TRUE(second && sim.server->plug(*second, error)) << error;
    MainViewController& hub = start(2);
    if (!c.control.empty() && c.after == 0) {
        control(c);
    } else if (!c.control.empty()) {
        onceSent(c.after, 1, [&] { control(c); });
    }
    // KALVERO Q3 Software starts once the keyboard is told to reboot (past the
    // update's last look for it): from then on each list refresh asks it,
    // once, for the keyboards it holds, while any device is present. It
    // answers at once, with nothing.
    std::unique_ptr<platform::ProgramInstance> q3;
    std::shared_ptr<IDeviceEntry> updated;
    onceSent(0xE0, 1, [&] {
        updated = AppParam::device();
        q3 = std::make_unique<platform::ProgramInstance>(platform::BundleIdentifier::kQ3);
        EXPECT_EQ(q3->claim(), platform::ProgramInstance::Claim::First);
    });
    auto& center = platform::DistributedNotificationCenter::defaultCenter();
    int refreshes = 0;
    const auto asked =
        center.addObserver(InterAppNotification::kRequestDeviceInfo,
                           [&](const std::string&, const platform::UserInfo&) {
                               ++refreshes;
                               center.post(InterAppNotification::kResponseDeviceInfo);
                           });
    update(hub);
    // Every refresh of the update has asked by the time a wait as long as the
    // one before its question, begun after the update, has ended.
    bool askedByNow = false;
    QTimer::singleShot(platform::timerInterval(MainViewController::kRefreshFollowUpSeconds),
                       [&] { askedByNow = true; });
    ASSERT_TRUE(pumpUntil([&] { return askedByNow; }));
    settleBus();
    center.removeObserver(asked);

    EXPECT_EQ(messages.back(), c.message);
    EXPECT_FALSE(lockHeld());
    ASSERT_TRUE(q3);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(card(hub, kSecond));
    EXPECT_EQ(card(hub, kLocation) != nullptr, c.listedAfter);
    EXPECT_EQ(hub.deviceInfoList->deviceInfos().size(), c.listedAfter ? 2U : 1U);
    const std::shared_ptr<IDeviceEntry> held = AppParam::device();
    EXPECT_NE(held, updated);
    EXPECT_FALSE(held->hidIsOpened());
    EXPECT_EQ(held->modelNumber().value_or(""), "");
}

INSTANTIATE_TEST_SUITE_P(
    Update, EveryUpdateEnd,
    ::testing::Values(UpdateEnd{"Back", "", 0, 0, "CheckNotDisconnectUSBCacle", true},
                      UpdateEnd{"NotBackAfterTheReboot", "firmware-return", 0, 0,
                                "FailedToUpdateFirmware", false},
                      UpdateEnd{"NotBackAfterTheRestart", "firmware-return", 0, 0xE1,
                                "KeyboardNotFound", false},
                      UpdateEnd{"LeftInItsUpdater", "firmware-wrong-echo", 100, 0,
                                "FailedToUpdateFirmware", false}),
    [](const ::testing::TestParamInfo<UpdateEnd>& info) { return info.param.name; });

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

// A second program holding the keyboard's firmware lock, as a second hub
// updating it would.
class LockHolder {
  public:
    LockHolder() {
        process_.start(QString::fromLocal8Bit(std::getenv("KALVERO_FIRMWARE_LOCK_PROBE")),
                       {"hold", QString::number(kLocation)});
        while (answer_.isEmpty() && (process_.canReadLine() || process_.waitForReadyRead(30000))) {
            const QByteArray line = process_.readLine().trimmed();
            if (line.startsWith("lock: ")) {
                answer_ = line.mid(6);
            }
        }
    }
    ~LockHolder() {
        process_.closeWriteChannel();
        process_.waitForFinished(30000);
    }
    bool taken() const { return answer_ == "taken"; }

  private:
    QProcess process_;
    QByteArray answer_;
};

// Without the firmware lock nothing goes to the keyboard: not while another
// program holds it, and not when the marker cannot be made at all.
TEST_F(FirmwareUpdate, WithoutTheFirmwareLockNothingIsSent) {
    writeFirmware();
    MainViewController& hub = start();
    const std::string marker = *platform::Folders::sharedFolder() + "/.lockDevices/" +
                               DeviceLockFirmupdate::kFirmupdatePrefix + std::to_string(kLocation);
    const std::vector<std::pair<const char*, std::function<std::shared_ptr<void>()>>> cases = {
        {"another program holds it",
         [] {
             auto holder = std::make_shared<LockHolder>();
             EXPECT_TRUE(holder->taken());
             return holder;
         }},
        {"no marker can be made",
         [&]() -> std::shared_ptr<void> {
             // A folder in the marker's place: no file can be made there, and
             // nobody holds it, so KALVERO Q3 Software would not keep away.
             fs::create_directories(marker);
             return std::shared_ptr<void>(nullptr, [&](void*) { fs::remove(marker); });
         }},
    };
    for (const auto& [name, setUp] : cases) {
        SCOPED_TRACE(name);
        messages.clear();
        keyboard->frameLog().clear();
        {
            const auto held = setUp();
            update(hub);
        }
        EXPECT_EQ(messages, std::vector<std::string>{"FailedToUpdateFirmware"});
        EXPECT_TRUE(hostFrames().empty()) << "the keyboard was not even opened";
        settleBus();
        EXPECT_EQ(completed, 0);
    }
}

TEST_F(FirmwareUpdate, KalveroQ3RunningAtThePressStopsItBeforeTheLock) {
    writeFirmware();
    MainViewController& hub = start();
    test::IpcProbeProcess q3(platform::BundleIdentifier::kQ3);
    ASSERT_EQ(q3.claim(), "First");
    keyboard->frameLog().clear();
    // Any lock taken would leave its folder behind.
    const std::string lockFolder = *platform::Folders::sharedFolder() + "/.lockDevices";
    fs::remove_all(lockFolder);
    update(hub);
    EXPECT_EQ(messages, std::vector<std::string>{"FwUpdateErrorQ3AppExist"});
    EXPECT_TRUE(hostFrames().empty());
    EXPECT_FALSE(fs::exists(lockFolder));
    settleBus();
    EXPECT_EQ(completed, 0);
}

TEST_F(FirmwareUpdate, KalveroQ3StartedDuringTheDialogStopsItBeforeTheReboot) {
    writeFirmware();
    MainViewController& hub = start();
    std::unique_ptr<test::IpcProbeProcess> q3;
    AppUtil::setMessageBoxPresenter(
        [&](const std::string& key, const std::string&, const std::string&) {
            messages.push_back(key);
            if (key == "CheckNotDisconnectUSBCacle") {
                q3 = std::make_unique<test::IpcProbeProcess>(platform::BundleIdentifier::kQ3);
            }
            return 1;
        });
    keyboard->frameLog().clear();
    update(hub);
    ASSERT_TRUE(q3);
    EXPECT_EQ(messages.back(), "FwUpdateErrorQ3AppExist");
    EXPECT_FALSE(anyUpdateCommand());
    EXPECT_FALSE(lockHeld());
    EXPECT_FALSE(AppParam::device()->hidIsOpened());
    settleBus();
    EXPECT_EQ(completed, 0);
}

TEST_F(FirmwareUpdate, CancellingTheDialogSendsNothingAndRefreshesNothing) {
    writeFirmware();
    MainViewController& hub = start();
    keyboard->frameLog().clear();
    std::size_t framesAtDialog = 0;
    update(hub, [&](DialogFirmwareFileSelect& dialog) {
        framesAtDialog = hostFrames().size();
        dialog.pushCancel();
    });
    EXPECT_TRUE(messages.empty());
    EXPECT_GT(framesAtDialog, 0U) << "the keyboard was opened for the dialog";
    EXPECT_FALSE(lockHeld());
    EXPECT_FALSE(AppParam::device()->hidIsOpened());
    settleBus();
    EXPECT_EQ(completed, 0);
    // No list refresh: nothing has read the keyboard again.
    EXPECT_EQ(hostFrames().size(), framesAtDialog);
}

TEST_F(FirmwareUpdate, AnUnplugClosesTheFilePanelAndTheDialog) {
    writeFirmware();
    MainViewController& hub = start();
    // A panel the hub never closes is closed here, long after the hub's 2 s
    // watch should have done it, so that the test fails instead of hanging.
    bool leftOpen = false;
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [&] {
        if (hub.dialogFirmSelect && hub.dialogFirmSelect->openPanel) {
            leftOpen = true;
            hub.dialogFirmSelect->openPanel->close();
            hub.dialogFirmSelect->pushCancel();
        }
    });
    test::ScriptedFilePanels panels;
    panels.stayUntilClosed([&] {
        sim.server->unplug(kLocation);
        fallback.start(30000);
    });
    keyboard->frameLog().clear();
    update(hub, [](DialogFirmwareFileSelect& dialog) { dialog.pushSelect(); });
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ(panels.closedFromOutside, 1);
    EXPECT_FALSE(hub.dialogFirmSelect);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(anyUpdateCommand());
    EXPECT_FALSE(lockHeld());
    settleBus();
    EXPECT_EQ(completed, 0);
    // The list catches up once the update is over.
    EXPECT_TRUE(pumpUntil([&] { return hub.deviceInfoList->deviceInfos().empty(); }));
}

// A block whose answer never comes is sent again by its transaction; the
// keyboard acknowledges it again and keeps it once.
TEST_F(FirmwareUpdate, ABlockSentAgainIsStoredOnce) {
    const Bytes image = writeFirmware();
    MainViewController& hub = start();
    keyboard->frameLog().clear();
    faultAtBlock(300, devsim::FaultKind::NoReply);
    update(hub);
    EXPECT_EQ(messages.back(), "CheckNotDisconnectUSBCacle");
    std::vector<std::uint32_t> indices = blockIndices();
    // One block went twice, back to back; every index went in order.
    ASSERT_EQ(indices.size(), 1151U);
    const auto twice = std::adjacent_find(indices.begin(), indices.end());
    ASSERT_NE(twice, indices.end());
    EXPECT_GE(*twice, 300U);
    indices.erase(twice);
    for (std::uint32_t i = 0; i < indices.size(); ++i) {
        ASSERT_EQ(indices[i], i);
    }
    EXPECT_EQ(model().updater().lastImage(), image);
    EXPECT_EQ(model().firmware(), (std::array<std::uint8_t, 4>{0x00, 0x01, 0x00, 0x07}));
}

// The run goes nowhere without a card it can serve over USB, and the sending
// stage counts a keyboard that is not open as a failure, not as done.
TEST_F(FirmwareUpdate, NoCardDefinitionOrUsbAndNoOpenKeyboardAreBadDevice) {
    MainViewController& hub = start();
    const auto card = hub.devices.rerirezDeviceList.front();
    auto withoutDefinition = std::make_shared<RerirezDeviceInfo>(*card);
    withoutDefinition->profile.reset();
    auto bluetooth = std::make_shared<RerirezDeviceInfo>(*card);
    bluetooth->isBLEDevice = true;
    keyboard->frameLog().clear();
    for (const HubDeviceList::InfoList& list :
         {HubDeviceList::InfoList{}, HubDeviceList::InfoList{withoutDefinition},
          HubDeviceList::InfoList{bluetooth}}) {
        FirmUpdate update(hub, kLocation, list);
        EXPECT_EQ(update.runUpdate(), AppError::BadDevice);
    }
    EXPECT_TRUE(hostFrames().empty());
    AppParam::setDevice(std::make_shared<KeyboardEntryQ3>());
    FirmUpdate update(hub, kLocation, hub.devices.rerirezDeviceList);
    EXPECT_EQ(update.executeUpdate(Bytes(100, 1)), AppError::BadDevice);
}

// Until a checked file is confirmed the dialog stays: Update before a file is
// chosen checks the start folder, and either question declined leaves it up.
TEST_F(FirmwareUpdate, TheFileDialogStaysUntilACheckedFileIsConfirmed) {
    writeFirmware();
    MainViewController& hub = start();
    AppParam::firmwareFilePath = firmwarePath;
    std::map<std::string, int> asked;
    AppUtil::setMessageBoxPresenter(
        [&](const std::string& key, const std::string&, const std::string&) {
            messages.push_back(key);
            // Each question is declined the first time it is asked.
            return ++asked[key] == 1 && key != "FailedToAccessFile" ? 0 : 1;
        });
    test::ScriptedFilePanels panels;
    panels.choose(QString::fromStdString(firmwarePath));
    keyboard->frameLog().clear();
    std::vector<bool> upAfterEach;
    std::string chosenLabel;
    update(hub, [&](DialogFirmwareFileSelect& dialog) {
        dialog.pushUpdate();
        upAfterEach.push_back(dialog.window()->isVisible());
        dialog.pushSelect();
        chosenLabel = dialog.updatePathLabel->text().toStdString();
        dialog.pushUpdate();
        upAfterEach.push_back(dialog.window()->isVisible());
        dialog.pushUpdate();
        upAfterEach.push_back(dialog.window()->isVisible());
        dialog.pushCancel();
    });
    ASSERT_EQ(panels.requests.size(), 1U);
    EXPECT_EQ(panels.requests.front().directory.toStdString(),
              fs::path(firmwarePath).parent_path().string());
    EXPECT_EQ(chosenLabel, "Q4.kvb");
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "FailedToAccessFile", "CheckKeyboardFirmwareUpdate",
                            "CheckKeyboardFirmwareUpdate", "CheckNotDisconnectUSBCacle"}));
    EXPECT_EQ(upAfterEach, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(anyUpdateCommand());
}

// Return presses Update and Escape Cancel, as in the desktop's dialogs.
TEST_F(FirmwareUpdate, TheFileDialogTakesReturnAsUpdateAndEscapeAsCancel) {
    writeFirmware();
    MainViewController& hub = start();
    // The remembered folder is no file: Update says so and the dialog stays.
    AppParam::firmwareFilePath = fs::path(firmwarePath).parent_path().string() + "/";
    keyboard->frameLog().clear();
    bool upAfterReturn = false;
    update(hub, [&](DialogFirmwareFileSelect& dialog) {
        kalvero::test::input::key(*dialog.window(), Qt::Key_Return);
        upAfterReturn = dialog.window()->isVisible();
        kalvero::test::input::key(*dialog.window(), Qt::Key_Escape);
    });
    EXPECT_EQ(messages, std::vector<std::string>{"FailedToAccessFile"});
    EXPECT_TRUE(upAfterReturn);
    EXPECT_FALSE(hub.dialogFirmSelect);
    EXPECT_FALSE(anyUpdateCommand());
}

TEST_F(FirmwareUpdate, TheFileDialogStartsInTheRememberedFilesFolder) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"/home/u/fw/Q4.kvb", "/home/u/fw"},
        {"/home/u/FW/Q4.KVB", "/home/u/FW"},
        {"/home/u/old.key", "/home/u"},
        // A folder whose name holds ".key" counts as a file too.
        {"/home/u/my.keys/", "/home/u"},
        {"/home/u/firmware", "/home/u/firmware"},
    };
    for (const auto& [remembered, folder] : cases) {
        EXPECT_EQ(DialogFirmwareFileSelect(remembered, kLocation, {}).filePath, folder)
            << remembered;
    }
}

// Another wired keyboard whose hardware number begins with the same six
// characters is warned of; one over Bluetooth LE, or an empty number, is not.
TEST_F(FirmwareUpdate, AnotherWiredKeyboardOfTheSameKindIsWarnedOf) {
    const auto card = [](std::int64_t location, const std::string& hardNumber, bool ble) {
        auto info = std::make_shared<RerirezDeviceInfo>();
        info->deviceLocation = location;
        info->hardNumber = hardNumber;
        info->isBLEDevice = ble;
        return info;
    };
    struct Case {
        const char* name;
        HubDeviceList::InfoList cards;
        bool warns;
    };
    const std::vector<Case> cases = {
        {"alone", {card(kLocation, "Q4HA1E0001", false)}, false},
        {"same kind, wired",
         {card(kLocation, "Q4HA1E0001", false), card(2, "Q4HA1E0002", false)},
         true},
        {"same kind over Bluetooth LE",
         {card(kLocation, "Q4HA1E0001", false), card(2, "Q4HA1E0002", true)},
         false},
        {"other kind", {card(kLocation, "Q4HA1E0001", false), card(2, "Q3SB1A0001", false)}, false},
        {"no hardware number", {card(kLocation, "", false), card(2, "", false)}, false},
        {"not listed", {card(2, "Q4HA1E0001", false), card(3, "Q4HA1E0002", false)}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DialogFirmwareFileSelect("", kLocation, c.cards).isExistSameDeviceType(), c.warns)
            << c.name;
    }
}

// The hardware numbers the keyboards report tell models apart: on the
// simulator's default devices the Q3S is updated although a Q4 and a Q3 are
// attached by USB, and a second Q3S refuses it until it is unplugged.
TEST_F(FirmwareUpdate, OnlyAnotherKeyboardOfTheSameModelRefusesTheUpdate) {
    std::vector<devsim::DeviceSpec> defaults;
    std::string error;
    ASSERT_TRUE(devsim::DeviceSpec::readFile(
        std::string(std::getenv("KALVERO_SOURCE_DIR")) + "/devsim/default-devices.txt", defaults,
        error))
        << error;
    for (const devsim::DeviceSpec& spec : defaults) {
        if (spec.location != kLocation) {
            ASSERT_TRUE(sim.server->plug(spec, error)) << error;
        }
    }
    constexpr std::int64_t kQ3S = 0x01200000;
    constexpr std::int64_t kSecondQ3S = 0x01800000;
    writeFirmware(kQ3S);
    // The last question is declined, so nothing is sent either way.
    AppUtil::setMessageBoxPresenter(
        [this](const std::string& key, const std::string&, const std::string&) {
            messages.push_back(key);
            return key == "CheckNotDisconnectUSBCacle" ? 0 : 1;
        });
    controller = std::make_unique<MainViewController>();
    controller->viewDidLoad();
    controller->viewWillAppear();
    const auto pressUpdate = [&] {
        messages.clear();
        update(
            *controller,
            [](DialogFirmwareFileSelect& dialog) {
                dialog.pushSelect();
                dialog.pushUpdate();
                dialog.pushCancel();
            },
            kQ3S);
        return messages;
    };
    const std::vector<std::string> asked = {"CheckKeyboardFirmwareUpdate",
                                            "CheckNotDisconnectUSBCacle"};
    const std::vector<std::string> refused = {"CheckKeyboardFirmwareUpdate",
                                              "CheckNotRerirezOtherKeyboard"};
    EXPECT_EQ(pressUpdate(), asked);

    const std::string second =
        "keyboard-q3 Q3SB1A1002 " + std::to_string(kSecondQ3S) + " usb 01.02";
    ASSERT_TRUE(sim.server->plug(*devsim::DeviceSpec::parseLine(second, error), error)) << error;
    ASSERT_TRUE(pumpUntil([&] { return card(*controller, kSecondQ3S) && !HubActivity::isBusy(); }));
    EXPECT_EQ(pressUpdate(), refused);

    ASSERT_TRUE(sim.server->unplug(kSecondQ3S));
    ASSERT_TRUE(
        pumpUntil([&] { return !card(*controller, kSecondQ3S) && !HubActivity::isBusy(); }));
    EXPECT_EQ(pressUpdate(), asked);
    EXPECT_EQ(completed, 0);
}

// With the real message box: the first question over the file dialog is up
// when the keyboard goes; the hub answers it and closes the dialog.
TEST_F(FirmwareUpdate, AnUnplugAnswersAQuestionOverTheFileDialogAndClosesIt) {
    writeFirmware();
    MainViewController& hub = start();
    MessageBoxPresenter::install();
    const auto boxUp = [&] {
        return hub.dialogMessageBox() && hub.dialogMessageBox()->window() &&
               hub.dialogMessageBox()->window()->isVisible();
    };
    bool unplugged = false;
    bool leftOpen = false;
    const double giveUp = platform::Clock::now() + 400.0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!unplugged && boxUp()) {
            unplugged = true;
            sim.server->unplug(kLocation);
        } else if (platform::Clock::now() > giveUp) {
            // Never closed by the hub: close here so that the test fails, not hangs.
            watch.stop();
            leftOpen = true;
            if (boxUp()) {
                hub.dialogMessageBox()->pushCancel();
            }
            if (hub.dialogFirmSelect) {
                hub.dialogFirmSelect->pushCancel();
            }
        }
    });
    watch.start(5);
    keyboard->frameLog().clear();
    update(hub);
    EXPECT_TRUE(unplugged);
    EXPECT_FALSE(leftOpen);
    EXPECT_FALSE(hub.dialogFirmSelect);
    EXPECT_FALSE(anyUpdateCommand());
    EXPECT_FALSE(lockHeld());
    settleBus();
    EXPECT_EQ(completed, 0);
}

}  // namespace
}  // namespace kalvero::hub
