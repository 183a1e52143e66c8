#include <QTableView>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "CommonSource/Controls/LayerImageView.h"
#include "CommonSource/Controls/MainMenuViewController.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTTableView.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Device/UserProfile.h"
#include "devsim/Fault.h"
#include "devsim/KeyboardQ3Model.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "q3app/Dialog/DialogProfileManager.h"
#include "q3app/MainWindow.h"
#include "q3app/Q3WindowRig.h"
#include "support/StandInDialog.h"

namespace kalvero::q3::test {
namespace {

using platform::DistributedNotificationCenter;
using platform::UserInfo;

// The hub's side of the notifications, on the test's own session bus: what it
// posts reaches the window, and the window's answers reach it.
class HubNotificationsTest : public Q3WindowRig {
  protected:
    void SetUp() override {
        Q3WindowRig::SetUp();
        responses.clear();
        observer_ = DistributedNotificationCenter::defaultCenter().addObserver(
            "ResponseDeviceInfoNotification",
            [this](const std::string&, const UserInfo& info) { responses.push_back(info); });
        ASSERT_NE(observer_, DistributedNotificationCenter::kNoObserver);
        syncObserver_ = DistributedNotificationCenter::defaultCenter().addObserver(
            kSync, [this](const std::string&, const UserInfo&) { ++syncs_; });
    }
    void TearDown() override {
        DistributedNotificationCenter::defaultCenter().removeObserver(observer_);
        DistributedNotificationCenter::defaultCenter().removeObserver(syncObserver_);
        Q3WindowRig::TearDown();
    }

    // Posts as the hub does, then waits until every answer the window gave has
    // arrived: the bus keeps one sender's order, so a marker posted after the
    // notification was handled arrives after the answers.
    void post(const std::string& name, const UserInfo& info = {}) {
        ASSERT_TRUE(DistributedNotificationCenter::defaultCenter().post(name, info));
        for (int round = 0; round < 2; ++round) {
            const int seen = syncs_;
            ASSERT_TRUE(DistributedNotificationCenter::defaultCenter().post(kSync));
            ASSERT_TRUE(pumpUntil([&] { return syncs_ > seen; }, 600.0));
        }
    }

    std::vector<UserInfo> responses;

  private:
    static constexpr const char* kSync = "KalveroTestSyncNotification";
    DistributedNotificationCenter::ObserverId observer_ =
        DistributedNotificationCenter::kNoObserver;
    DistributedNotificationCenter::ObserverId syncObserver_ =
        DistributedNotificationCenter::kNoObserver;
    int syncs_ = 0;
};

TEST_F(HubNotificationsTest, TheDeviceInfoReplyCarriesTheEightKeys) {
    serve({kQ4Line});
    start();
    post("RequestDeviceInfoNotification");
    ASSERT_EQ(responses.size(), 1U);
    const UserInfo& reply = responses.front();
    EXPECT_EQ(reply.at("DeviceLocation"), std::to_string(kQ4));
    EXPECT_EQ(reply.at("productID"), std::to_string(0x0310));
    EXPECT_EQ(reply.at("vendorID"), std::to_string(0x4B56));
    EXPECT_EQ(reply.at("hardNumber"), controller->nowHardNumber);
    EXPECT_EQ(reply.at("DeviceName"), controller->nowDeviceName);
    EXPECT_EQ(reply.at("ModelNumber").substr(0, 6), "Q4HA1E");
    EXPECT_EQ(reply.at("findDeviceOnly"), "false");
    // Name and number known: no device read, no firmware version.
    EXPECT_EQ(reply.at("firmVersion"), "");

    // Without them the keyboard is read again, through a separate open, and
    // the session stays usable. The re-read waits only a short while for a
    // polling pass that holds the keyboard (one a busy machine slows down),
    // so the request comes once polling has stopped and its pass is over.
    controller->stopDevicePolling();
    ASSERT_TRUE(pumpUntil([&] { return !controller->polling().isResume; }));
    controller->nowHardNumber.clear();
    post("RequestDeviceInfoNotification");
    ASSERT_EQ(responses.size(), 2U);
    EXPECT_FALSE(responses.back().at("firmVersion").empty());
    EXPECT_FALSE(controller->nowHardNumber.empty());
    controller->setKeyboardSettingsChanged(true);
    controller->pushSendButton();
    EXPECT_FALSE(AppParam::keyboardSettingsChanged);
    EXPECT_TRUE(exits.empty());
}

TEST_F(HubNotificationsTest, WithoutAKeyboardTheRequestGetsNoReply) {
    serve({});
    start();
    post("RequestDeviceInfoNotification");
    EXPECT_TRUE(responses.empty());
}

TEST_F(HubNotificationsTest, ALaunchSwitchesOnlyToAnotherListedKeyboard) {
    serve({kQ4Line, kQ3SLine});
    AppParam::selectDeviceLocation = kQ4;
    saveSettings();
    start();
    for (const std::string& location :
         {std::string("abc"), std::string(""), std::to_string(kQ4), std::string("12x")}) {
        post("AppLaunchNotification", {{"DeviceLocation", location}});
        EXPECT_EQ(controller->conectDeviceLocation(), kQ4) << location;
    }
    EXPECT_EQ(responses.size(), 4U);
    EXPECT_TRUE(responses.back().empty());

    post("AppLaunchNotification", {{"DeviceLocation", std::to_string(kQ3S)}});
    EXPECT_EQ(controller->conectDeviceLocation(), kQ3S);
    EXPECT_EQ(responses.size(), 5U);
}

TEST_F(HubNotificationsTest, ALaunchWithAnotherWindowUpIsIgnored) {
    serve({kQ4Line, kQ3SLine});
    AppParam::selectDeviceLocation = kQ4;
    saveSettings();
    start();
    kalvero::test::StandInDialog dialog("DialogSettings");
    dialog.window()->show();
    post("AppLaunchNotification", {{"DeviceLocation", std::to_string(kQ3S)}});
    EXPECT_EQ(controller->conectDeviceLocation(), kQ4);
    EXPECT_TRUE(responses.empty());
}

TEST_F(HubNotificationsTest, ALaunchForOneOfItsKeyboardsBringsItForwardItsDialogFirst) {
    serve({kQ4Line, kQ3SLine});
    AppParam::selectDeviceLocation = kQ4;
    saveSettings();
    start();
    // Another program's window in front, as the hub's is when its card is clicked.
    QWidget hub;
    hub.show();
    const auto bringHubForward = [&] {
        hub.raise();
        hub.activateWindow();
        ASSERT_TRUE(pumpUntil([&] { return QApplication::activeWindow() == &hub; }));
    };
    bringHubForward();

    // A device it does not list (the older program's mouse): it stays behind.
    post("AppLaunchNotification", {{"DeviceLocation", "19922944"}});
    EXPECT_EQ(QApplication::activeWindow(), &hub);
    // Its keyboard, also the one it is on already: it comes forward.
    post("AppLaunchNotification", {{"DeviceLocation", std::to_string(kQ4)}});
    EXPECT_TRUE(pumpUntil([&] { return QApplication::activeWindow() == &controller->window(); }));

    // With a dialog open the dialog comes forward; the switch waits for it.
    // (Modal to its own window only, so that the stand-in hub can still come
    // forward in this one process.)
    kalvero::test::StandInDialog dialog("DialogSettings");
    dialog.window()->setWindowModality(Qt::WindowModal);
    dialog.window()->show();
    bringHubForward();
    post("AppLaunchNotification", {{"DeviceLocation", std::to_string(kQ3S)}});
    EXPECT_TRUE(pumpUntil([&] { return QApplication::activeWindow() == dialog.window(); }));
    EXPECT_EQ(controller->conectDeviceLocation(), kQ4);
}

TEST_F(HubNotificationsTest, ASwitchWithUnsentChangesOffersToStoreThemFirst) {
    for (const int answer : {1, 0}) {
        SCOPED_TRACE(answer);
        serveAfresh({kQ4Line, kQ3SLine});
        AppParam::selectDeviceLocation = kQ4;
        saveSettings();
        start();
        const std::string saved = AppParam::savedDeviceName;
        auto q4 = std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
        // Renamed as a panel does it, with polling stopped.
        controller->stopDevicePolling();
        q4->SetMemoryMapAscii(Q3_MemorySurface::ROM, 40, "Renamed", 32);
        ASSERT_EQ(q4->_CMD_WriteWithUpdateROM(40), AppError::NoError);
        controller->startDevicePolling();
        controller->setKeyboardSettingsChanged(true);
        boxAnswer = [answer](const std::string&) { return answer; };
        const std::size_t before = sim->server->device(kQ4)->frameLog().size();
        post("AppLaunchNotification", {{"DeviceLocation", std::to_string(kQ3S)}});
        EXPECT_EQ(controller->conectDeviceLocation(), kQ3S);
        EXPECT_EQ(shownBoxes, std::vector<std::string>{"MainYouWantToSaveChanges"});
        bool stored = false;
        std::string page40;
        for (const auto& frame : hostFrames(kQ4, before)) {
            stored = stored || (frame.size() > 6 && frame[3] == 0xC0 && frame[6] == 1);
            if (frame.size() > 7 + 7 && frame[3] == 0xC2 && frame[6] == 40) {
                page40.assign(frame.begin() + 7, frame.begin() + 14);
            }
        }
        EXPECT_EQ(stored, answer == 1);
        // Declined: the saved name goes back to the keyboard left behind.
        if (answer == 0) {
            EXPECT_EQ(page40, saved.substr(0, 7));
        }
    }
}

TEST_F(HubNotificationsTest, SettingsChangesReachTheMenuAndAFinishedUpdateLooksAgain) {
    serve({});
    start();
    post("ChangeSettingQ3Notification", {{"UserName", "Mika"}});
    EXPECT_EQ(AppParam::userName, "Mika");
    EXPECT_EQ(controller->views().mainMenu->labelUserName->text(), QStringLiteral("Mika"));
    post("ChangeSettingQ3Notification");
    EXPECT_EQ(AppParam::userName, "Mika");

    std::string error;
    ASSERT_TRUE(sim->server->plug(*devsim::DeviceSpec::parseLine(kQ4Line, error), error));
    // The plug event may connect it already; the notification must in any case.
    post("FirmupdateCompletedNotification");
    EXPECT_TRUE(pumpUntil([&] { return controller->conectDeviceLocation() == kQ4; }));
}

// The hub writes the user's picture into the shared folder and says so: the
// side menu shows it, and the placeholder again once it is gone.
TEST_F(HubNotificationsTest, TheUserPictureTheHubWritesReachesTheMenu) {
    serve({});
    start();
    const LayerImageView& shown = *controller->views().mainMenu->userImage;
    const QSize placeholder = shown.pixmap().size();
    ASSERT_FALSE(placeholder.isEmpty());
    const QSize pictureSize = placeholder + QSize(7, 7);
    QImage picture(pictureSize, QImage::Format_RGB32);
    picture.fill(Qt::red);
    fs::create_directories(*platform::Folders::sharedFolder());
    ASSERT_TRUE(picture.save(QString::fromStdString(sharedPath("UserImage.png"))));

    post("ChangeSettingQ3Notification");
    EXPECT_EQ(shown.pixmap().size(), pictureSize);
    EXPECT_EQ(shown.pixmap().toImage().pixelColor(3, 3).rgb(), QColor(Qt::red).rgb());

    fs::remove(sharedPath("UserImage.png"));
    post("ChangeSettingQ3Notification");
    EXPECT_EQ(shown.pixmap().size(), placeholder);
}

TEST_F(HubNotificationsTest, ANotificationDuringASlowTransactionWaitsForIt) {
    // The main thread's read runs with polling stopped, or while a polling
    // pass is under way (one that started as the read took the keyboard):
    // either way the read is the main thread's own.
    for (const bool passUnderWay : {false, true}) {
        SCOPED_TRACE(passUnderWay);
        serveAfresh({kQ4Line});
        start();
        auto keyboard = std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
        controller->nowHardNumber.clear();  // the request has to read the keyboard
        controller->stopDevicePolling();
        controller->polling().isResume = passUnderWay;
        // Answered only after the frame went out again: the read waits for it.
        devsim::Fault late{devsim::FaultKind::LateReply, 1};
        late.delay = 1.5;
        sim->server->device(kQ4)->addFault(late);
        // The request arrives while the read below waits for its late reply.
        ASSERT_TRUE(
            DistributedNotificationCenter::defaultCenter().post("RequestDeviceInfoNotification"));
        std::string name;
        EXPECT_EQ(keyboard->Q3_GetInfo(Q3_FirmwareInfo::DeviceName, name, true), AppError::NoError);
        controller->polling().isResume = false;
        controller->startDevicePolling();
        ASSERT_TRUE(pumpUntil([&] { return !responses.empty(); }, 600.0));
        EXPECT_TRUE(shownBoxes.empty());
        EXPECT_FALSE(responses.front().at("hardNumber").empty());
        EXPECT_TRUE(exits.empty());
        EXPECT_EQ(controller->conectDeviceLocation(), kQ4);
    }
}

TEST_F(HubNotificationsTest, AnImportedProfileGoesOntoTheKeyboardAndTheHubIsTold) {
    namespace fs = std::filesystem;
    namespace input = kalvero::test::input;
    constexpr int kSet1 = 56;  // APC set 1: one level byte a key
    constexpr int kSet2 = 60;
    serve({kQ4Line});
    // The dashboard reads all the time behind the dialog.
    AppParam::KeyboardRefreshTiming = KeyRefreshTimig::Always;
    AppParam::KeyboardRefreshRate = 0;
    start();
    const auto keyboard = std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
    const fs::path folder = fs::path(std::getenv("HOME")) / "import-profiles";
    fs::remove_all(folder);
    fs::create_directories(folder);
    AppParam::userProfileFilePath = folder.string() + "/";

    // A profile saved while a key had another APC level, which the keyboard
    // has since dropped.
    const KeytopEntryQ3& key = *std::find_if(
        keyboard->keytopList.begin(), keyboard->keytopList.end(), [](const KeytopEntryQ3& entry) {
            return entry.type == KeytopEntryType::Button && entry.tableIndex() >= 0;
        });
    // The key's byte in APC sets 1 and 2: two pages for the import to write.
    const std::vector<int> pages = {kSet1 + key.tableIndex() / 32, kSet2 + key.tableIndex() / 32};
    const int offset = key.tableIndex() % 32;
    controller->stopDevicePolling();
    const std::uint8_t stored = keyboard->RefMemoryMapByte(Q3_MemorySurface::ROM, pages[0], offset);
    const std::uint8_t saved = stored == 7 ? 6 : 7;
    for (const int page : pages) {
        ASSERT_EQ(keyboard->SetMemoryMapByte(Q3_MemorySurface::ROM, page, offset, saved),
                  AppError::NoError);
        ASSERT_EQ(keyboard->_CMD_WriteWithUpdateROM(page), AppError::NoError);
    }
    ASSERT_EQ(keyboard->loadDeviceParam(), AppError::NoError);
    ASSERT_EQ(
        UserProfile::Write((folder / "Saved.prf").string(), keyboard->profileExt(), *keyboard, ""),
        AppError::NoError);
    ASSERT_EQ(keyboard->CMD_GeneralRequest(2), AppError::NoError);
    ASSERT_EQ(keyboard->loadDeviceParam(), AppError::NoError);
    controller->startDevicePolling();
    const auto level = [&](int page) {
        std::uint8_t byte = 0;
        sim->server->device(kQ4)->withModel([&](devsim::DeviceModel& model) {
            const auto& rom = dynamic_cast<devsim::KeyboardQ3Model&>(model).workingRom();
            byte = rom[static_cast<std::size_t>(page * 32 + offset)];
        });
        return byte;
    };
    ASSERT_NE(level(pages[0]), saved);
    ASSERT_NE(level(pages[1]), saved);

    std::vector<UserInfo> names;
    struct Observer {
        DistributedNotificationCenter::ObserverId id;
        ~Observer() { DistributedNotificationCenter::defaultCenter().removeObserver(id); }
    } observer{DistributedNotificationCenter::defaultCenter().addObserver(
        "ChangeDeviceNameNotification",
        [&](const std::string&, const UserInfo& info) { names.push_back(info); })};
    std::vector<std::vector<std::uint8_t>> frames;
    whileDialogUp = [&] {
        auto& dialog = dynamic_cast<DialogProfileManager&>(*controller->dialogProfile());
        QTableView& list = *dialog.listboxFileList;
        ASSERT_TRUE(
            input::click(*list.viewport(), list.visualRect(list.model()->index(0, 0)).center()));
        // The log keeps its newest frames only: it starts afresh here.
        sim->server->device(kQ4)->frameLog().clear();
        ASSERT_TRUE(input::click(*dialog.importButton));
        frames = hostFrames(kQ4);
    };
    ASSERT_TRUE(input::click(*openMoreMenu().rows().front()));
    ASSERT_EQ(dialogsShown, 1);
    ASSERT_TRUE(pumpUntil([&] { return !names.empty(); }));

    // The profile's pages were written with polling stopped: no read of the
    // loop among them.
    const auto isWrite = [](const auto& frame) { return frame.size() > 6 && frame[3] == 0xC2; };
    const auto first = std::find_if(frames.begin(), frames.end(), isWrite);
    const auto last = std::find_if(frames.rbegin(), frames.rend(), isWrite);
    ASSERT_NE(first, frames.end());
    for (const int page : pages) {
        EXPECT_TRUE(std::any_of(first, frames.end(), [&](const auto& frame) {
            return isWrite(frame) && frame[6] == page;
        })) << page;
        EXPECT_EQ(level(page), saved) << page;
    }
    EXPECT_TRUE(std::none_of(first, last.base(), [](const auto& frame) {
        return frame.size() > 6 && frame[3] == 0xC3;
    })) << "a poll read among the profile's writes";
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
    EXPECT_TRUE(controller->views().sendButton->isEnabled());
    ASSERT_EQ(names.size(), 1U);
    EXPECT_EQ(names[0].at("DeviceLocation"), std::to_string(kQ4));
    EXPECT_EQ(names[0].at("DeviceName"), controller->nowDeviceName);
    std::ifstream info(deviceInfoFile(kQ4));
    std::stringstream text;
    text << info.rdbuf();
    EXPECT_EQ(text.str(), controller->nowDeviceName + "\n" + controller->nowHardNumber);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace kalvero::q3::test
