/*
 * Checks how the main window follows its devices: unplugging and return, failed commands, launch
 * requests from the hub and a firmware update. Tests serve simulated devices, choose one through
 * AppParam::selectDeviceLocation where it matters, and call start(). They then cause an event and
 * read the outcome from the controller's device list and connected location and from AppParam.
 * Plug events are handled from the event loop, so tests wait with pumpUntil before they look. A
 * connected location of -1 means no device is connected.
 */
#include <QTimer>
#include <memory>

#include "CommonSource/Controls/KeyboardErrorView.h"
#include "CommonSource/Controls/ThemedDialog.h"
#include "CommonSource/VersionInfo/DialogVersionInfo.h"
#include "devsim/Fault.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "q2app/Controls/MainTabView.h"
#include "q2app/Device/Q2Firmware.h"
#include "q2app/Dialog/Q2Dialog.h"
#include "q2app/MainWindow/DeviceConnection.h"
#include "support/ProgramLaunch.h"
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
    // Three devices were listed; with the chosen one removed, its place is taken by the plain
    // keyboard, and the stored selection has to move along with the connection.
    ASSERT_TRUE(pumpUntil([&] { return controller->conectDeviceLocation() == kPlainKeyboard; }));
    EXPECT_EQ(q2::AppParam::selectDeviceLocation, kPlainKeyboard);
    EXPECT_EQ(controller->deviceList().size(), 2u);
}

TEST_F(Q2Window, AnotherDeviceComingAndGoingLeavesTheConnectionAlone) {
    serve({kApcKeyboardLine, kMouseLine});
    q2::AppParam::selectDeviceLocation = kApcKeyboard;
    start();
    // The entry itself is kept for comparison, since a reconnect to the same location would pass a
    // check of the location alone.
    const auto connected = q2::AppParam::device();
    controller->dialogProfileFolderSelect =
        std::make_shared<ThemedDialog>(QSize(100, 100), kOlderDialog);
    controller->dialogProfileFolderSelect->window()->show();
    ASSERT_FALSE(controller->dialogProfileFolderSelect->window()->isHidden());
    unplug(kMouse);
    ASSERT_TRUE(pumpUntil([&] { return controller->deviceList().size() == 1; }));
    EXPECT_EQ(q2::AppParam::device(), connected);
    EXPECT_FALSE(controller->dialogProfileFolderSelect->window()->isHidden()) << "no dialog closes";
    // Nothing else ends this dialog, as the event under test has to leave it open.
    controller->dialogProfileFolderSelect->closeWindow();
}

TEST_F(Q2Window, TheLastDeviceGoneShowsTheNoDeviceStateAndItsReturnTheRememberedTab) {
    serve({kApcKeyboardLine});
    start();
    // The tab to be remembered. Without a device the window falls back to OtherSetting, and
    // beforeTab() keeps this one for the return.
    controller->selectFunctionTab(FunctionTab::GamingSetting);
    controller->dialogAppendKeyboard = std::make_shared<Q2Dialog>(QSize(300, 200), "OK");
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
    // The dialog may close later than the window's own state changes, hence a second wait.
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
    // Holding the old entry also keeps it alive, so the new one cannot land at the same address
    // and look equal.
    const auto before = q2::AppParam::device();
    controller->setRerirezedDeviceError(kApcKeyboard);
    // Checked without pumping events: the new probe and the connection are finished when the call
    // returns.
    EXPECT_EQ(controller->conectDeviceLocation(), kApcKeyboard);
    EXPECT_NE(q2::AppParam::device(), before) << "a fresh entry after the new probe";
    // An unlisted location changes nothing.
    const auto now = q2::AppParam::device();
    controller->setRerirezedDeviceError(0x7777);
    EXPECT_EQ(q2::AppParam::device(), now);
}

TEST_F(Q2Window, ADeviceThatFailsAgainAtOnceWaitsForTheUsersChoice) {
    serve({kApcKeyboardLine, kMouseLine});
    q2::AppParam::selectDeviceLocation = kApcKeyboard;
    start();
    // Every command fails: the failure path connects it once more, and then
    // leaves it.
    const auto keyboard = sim->server->device(kApcKeyboard);
    keyboard->addFault(devsim::Fault{devsim::FaultKind::WrongStatus, 1000, 0, 1});
    controller->setRerirezedDeviceError(kApcKeyboard);
    EXPECT_EQ(controller->conectDeviceLocation(), -1);
    ASSERT_EQ(controller->deviceList().size(), 2u) << "still offered";
    // The keyboard answers properly again, but the window is not expected to retry by itself; the
    // call below plays the user's choice from the list.
    keyboard->clearFaults();
    // Entry 1 is the keyboard although it was served first, so an index here does not follow the
    // order given to serve().
    controller->rerirezDevice(1);
    EXPECT_EQ(controller->conectDeviceLocation(), kApcKeyboard);
}

TEST_F(Q2Window, TheHubsLaunchRequestSwitchesToAListedDeviceOnly) {
    serve({kApcKeyboardLine, kMouseLine});
    q2::AppParam::selectDeviceLocation = kApcKeyboard;
    start();
    auto& hub = platform::DistributedNotificationCenter::defaultCenter();
    // The window takes a request once no command is under way; a call
    // queued the same way after it has run when the request has.
    const auto request = [&](const std::string& location) {
        hub.deliver("AppLaunchNotification", {{"DeviceLocation", location}});
        // Shared with the queued callback, because a timeout in the ASSERT below leaves this
        // lambda while the callback may still be waiting to run.
        const auto handled = std::make_shared<bool>(false);
        controller->connection().whenDeviceIdle([handled] { *handled = true; });
        ASSERT_TRUE(pumpUntil([&handled] { return *handled; }));
    };
    // Requests that must change nothing: texts that are not a whole number, the number of a
    // location that is not listed, and the location already connected.
    for (const std::string& ignored :
         std::vector<std::string>{"", "12ab", "305135616", std::to_string(kApcKeyboard)}) {
        const auto device = q2::AppParam::device();
        request(ignored);
        EXPECT_EQ(q2::AppParam::device(), device) << "\"" << ignored << "\"";
    }
    // Not while another window is up.
    DialogVersionInfo about;
    about.window()->show();
    // The same request is sent again after the window has closed, which shows that the open window
    // was what held it back.
    request(std::to_string(kMouse));
    EXPECT_EQ(controller->conectDeviceLocation(), kApcKeyboard);
    about.pushOK();

    request(std::to_string(kMouse));
    EXPECT_EQ(controller->conectDeviceLocation(), kMouse);
}

TEST_F(Q2Window, APlugEventDuringACommandIsHandledAfterItReturns) {
    serve({kApcKeyboardLine, kMouseLine});
    q2::AppParam::selectDeviceLocation = kApcKeyboard;
    start();
    q2::AppParam::keyboardSettingsChanged = true;
    // The keyboard answers the store late; the mouse goes while the window
    // waits for that answer.
    sim->server->device(kApcKeyboard)
        ->addFault(devsim::Fault{devsim::FaultKind::LateReply, 1, 4.0, 1});
    // Does not run here but when events are next handled, which is inside pushSendButton() while
    // it waits for the late answer.
    QTimer::singleShot(0, [this] { unplug(kMouse); });
    const auto connected = q2::AppParam::device();
    controller->pushSendButton();
    EXPECT_EQ(controller->deviceList().size(), 2u) << "no list pass inside the command";
    EXPECT_EQ(q2::AppParam::device(), connected);
    // The unplug was put off, not lost: once events run after the command, the mouse leaves the
    // list and the keyboard stays connected.
    ASSERT_TRUE(pumpUntil([&] { return controller->deviceList().size() == 1; }));
    EXPECT_EQ(controller->conectDeviceLocation(), kApcKeyboard);
}

TEST_F(Q2Window, AfterAFirmwareUpdateTheDeviceComesBackWithItsNewVersion) {
    serve({kApcKeyboardLine, kMouseLine});
    q2::AppParam::selectDeviceLocation = kApcKeyboard;
    start();
    const QString before = controller->views().keyboardFirmwareLabel->text();
    q2::AppParam::firmwareFilePath = kalvero::test::env("KALVERO_TEST_ROOT") + "/TX1234AB.kvb";
    // The update gets its file through the path in AppParam, so the file has to be written before
    // execFirmwareUpdate() is called.
    writeFirmware(q2::AppParam::firmwareFilePath, 0x10000, "TX1234AB");
    // Plug events while the transfer runs and until the keyboard has gone
    // are not passes: the mouse going meanwhile is seen only afterwards.
    QTimer::singleShot(0, [this] { unplug(kMouse); });
    controller->execFirmwareUpdate();
    // The call returns after the transfer is over, yet the list still has two entries, since the
    // mouse's unplug has not been taken in.
    EXPECT_FALSE(controller->isFirmupdating());
    EXPECT_EQ(controller->deviceList().size(), 2u);
    // The keyboard leaves and returns by itself after the update; the list pass made then also
    // drops the mouse, which leaves one entry.
    ASSERT_TRUE(pumpUntil([&] { return controller->conectDeviceLocation() == kApcKeyboard; }));
    EXPECT_EQ(controller->deviceList().size(), 1u);
    EXPECT_NE(controller->views().keyboardFirmwareLabel->text(), before);
}

TEST_F(Q2Window, TwoDevicesOfOneModelAreReported) {
    serve(
        {kApcKeyboardLine, "keyboard-q2 TX1234AB 0x01700000 usb 12.10 product=0x0250", kMouseLine});
    q2::AppParam::selectDeviceLocation = kApcKeyboard;
    start();
    // Both keyboards are TX1234AB and one of them is connected. The answer concerns the connected
    // device: with the mouse connected below it turns false, though the two keyboards are still
    // there.
    EXPECT_TRUE(controller->isExistSameDeviceType());
    controller->rerirezDevice(0);
    ASSERT_EQ(controller->conectDeviceLocation(), kMouse);
    EXPECT_FALSE(controller->isExistSameDeviceType());
}

}  // namespace
}  // namespace kalvero::q2::test
