#include "CommonSource/Controls/KeyboardErrorView.h"
#include "CommonSource/Controls/ThemedDialog.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "q2app/Controls/MainTabView.h"
#include "q3app/Dialog/VersionInfo/DialogVersionInfo.h"
#include "tests/q2app/MainWindow/Q2WindowRig.h"

namespace kalvero::q2::test {
namespace {

// One suite with the window's other tests: one application per program run,
// as the session bus's receiver belongs to it.
using Q2Window = Q2WindowRig;

// The older program's dialogs are ended by the main window, not by listening
// for the unplug themselves.
const ThemedDialog::Options kOlderDialog{.movesToInitPosition = true, .listensForUnplug = false};

TEST_F(Q2Window, UnpluggingTheConnectedDeviceConnectsTheOneNowAtItsPlace) {
    serve({kMouseLine, kApcKeyboardLine, kPlainKeyboardLine});
    q2::AppParam::selectDeviceLocation = kApcKeyboard;
    start();
    ASSERT_EQ(controller->conectDeviceLocation(), kApcKeyboard);
    unplug(kApcKeyboard);
    ASSERT_TRUE(pumpUntil([&] { return controller->conectDeviceLocation() == kPlainKeyboard; }));
    EXPECT_EQ(q2::AppParam::selectDeviceLocation, kPlainKeyboard);
    EXPECT_EQ(controller->deviceList().size(), 2u);
}

TEST_F(Q2Window, AnotherDeviceComingAndGoingLeavesTheConnectionAlone) {
    serve({kApcKeyboardLine, kMouseLine});
    q2::AppParam::selectDeviceLocation = kApcKeyboard;
    start();
    const auto connected = q2::AppParam::device();
    controller->dialogProfileFolderSelect =
        std::make_shared<ThemedDialog>(QSize(100, 100), kOlderDialog);
    controller->dialogProfileFolderSelect->window()->show();
    ASSERT_FALSE(controller->dialogProfileFolderSelect->window()->isHidden());
    unplug(kMouse);
    ASSERT_TRUE(pumpUntil([&] { return controller->deviceList().size() == 1; }));
    EXPECT_EQ(q2::AppParam::device(), connected);
    EXPECT_FALSE(controller->dialogProfileFolderSelect->window()->isHidden()) << "no dialog closes";
    controller->dialogProfileFolderSelect->closeWindow();
}

TEST_F(Q2Window, TheLastDeviceGoneShowsTheNoDeviceStateAndItsReturnTheRememberedTab) {
    serve({kApcKeyboardLine});
    start();
    controller->selectFunctionTab(FunctionTab::GamingSetting);
    controller->dialogAppendKeyboard =
        std::make_shared<ThemedDialog>(QSize(100, 100), kOlderDialog);
    controller->dialogAppendKeyboard->window()->show();
    unplug(kApcKeyboard);
    ASSERT_TRUE(pumpUntil([&] { return controller->conectDeviceLocation() == -1; }));
    const auto& v = controller->views();
    EXPECT_FALSE(v.keyboardErrorView->isHidden());
    EXPECT_EQ(q2::AppParam::functionTabSelect, FunctionTab::OtherSetting);
    EXPECT_EQ(controller->beforeTab(), FunctionTab::GamingSetting);
    EXPECT_FALSE(v.saveProfileButton->isEnabled());
    EXPECT_FALSE(v.keylockTabView->tabEnabled);
    EXPECT_TRUE(v.keyboardNameLabel->text().isEmpty());
    render(controller->window(), "no-device");
    EXPECT_TRUE(pumpUntil([&] { return controller->dialogAppendKeyboard->window()->isHidden(); }))
        << "open dialogs close";
    controller->dialogAppendKeyboard->closeWindow();

    plug(kApcKeyboardLine);
    ASSERT_TRUE(pumpUntil([&] { return controller->conectDeviceLocation() == kApcKeyboard; }));
    EXPECT_EQ(q2::AppParam::functionTabSelect, FunctionTab::GamingSetting);
    EXPECT_TRUE(v.keyboardErrorView->isHidden());
}

TEST_F(Q2Window, AFailedCommandDropsTheDeviceWhichIsProbedAndConnectedAgain) {
    serve({kApcKeyboardLine, kMouseLine});
    q2::AppParam::selectDeviceLocation = kApcKeyboard;
    start();
    const auto before = q2::AppParam::device();
    controller->setRerirezedDeviceError(kApcKeyboard);
    EXPECT_EQ(controller->conectDeviceLocation(), kApcKeyboard);
    EXPECT_NE(q2::AppParam::device(), before) << "a fresh entry after the new probe";
    // An unlisted location changes nothing.
    const auto now = q2::AppParam::device();
    controller->setRerirezedDeviceError(0x7777);
    EXPECT_EQ(q2::AppParam::device(), now);
}

TEST_F(Q2Window, TheHubsLaunchRequestSwitchesToAListedDeviceOnly) {
    serve({kApcKeyboardLine, kMouseLine});
    q2::AppParam::selectDeviceLocation = kApcKeyboard;
    start();
    auto& hub = platform::DistributedNotificationCenter::defaultCenter();
    const auto request = [&](const std::string& location) {
        hub.deliver("AppLaunchNotification", {{"DeviceLocation", location}});
        pumpFor(0.2);
    };
    for (const std::string& ignored :
         std::vector<std::string>{"", "12ab", "305135616", std::to_string(kApcKeyboard)}) {
        const auto device = q2::AppParam::device();
        request(ignored);
        EXPECT_EQ(q2::AppParam::device(), device) << "\"" << ignored << "\"";
    }
    // Not while another window is up.
    DialogVersionInfo about;
    about.window()->show();
    request(std::to_string(kMouse));
    EXPECT_EQ(controller->conectDeviceLocation(), kApcKeyboard);
    about.pushOK();

    request(std::to_string(kMouse));
    EXPECT_EQ(controller->conectDeviceLocation(), kMouse);
}

TEST_F(Q2Window, TwoDevicesOfOneModelAreReported) {
    serve(
        {kApcKeyboardLine, "keyboard-q2 TX1234AB 0x01700000 usb 12.10 product=0x0250", kMouseLine});
    q2::AppParam::selectDeviceLocation = kApcKeyboard;
    start();
    EXPECT_TRUE(controller->isExistSameDeviceType());
    controller->rerirezDevice(0);
    ASSERT_EQ(controller->conectDeviceLocation(), kMouse);
    EXPECT_FALSE(controller->isExistSameDeviceType());
}

}  // namespace
}  // namespace kalvero::q2::test
