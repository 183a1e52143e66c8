#include <optional>

#include "CommonSource/Controls/MainMenuViewController.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "devsim/Fault.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "q3app/Q3WindowRig.h"
#include "q3app/StandInDialog.h"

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
    StandInDialog dialog("DialogSettings");
    dialog.window()->show();
    post("AppLaunchNotification", {{"DeviceLocation", std::to_string(kQ3S)}});
    EXPECT_EQ(controller->conectDeviceLocation(), kQ4);
    EXPECT_TRUE(responses.empty());
}

TEST_F(HubNotificationsTest, ASwitchWithUnsentChangesOffersToStoreThemFirst) {
    for (const int answer : {1, 0}) {
        SCOPED_TRACE(answer);
        TearDown();
        SetUp();
        serve({kQ4Line, kQ3SLine});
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

TEST_F(HubNotificationsTest, ANotificationDuringASlowTransactionWaitsForIt) {
    // The main thread's read runs with polling stopped, or while a polling
    // pass is under way (one that started as the read took the keyboard):
    // either way the read is the main thread's own.
    for (const bool passUnderWay : {false, true}) {
        SCOPED_TRACE(passUnderWay);
        TearDown();
        SetUp();
        serve({kQ4Line});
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

}  // namespace
}  // namespace kalvero::q3::test
