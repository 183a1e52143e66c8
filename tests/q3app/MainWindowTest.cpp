/*
 * Runs the main window against a simulated keyboard bus and checks which keyboard it connects, how
 * it reacts to plug events and failures, and when it agrees to quit. A test serves device lines,
 * puts any wanted selection or tab into the saved settings, and only then calls start(), because
 * the window makes its choice while starting. After that it reads the controller's state together
 * with what the fixture recorded: boxes shown, dialogs shown and exit codes. Exits are recorded
 * rather than carried out, so a test can go on after terminate(). Tests that expect nothing to
 * happen must first wait until the window has handled the event.
 */
#include <QMenu>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <sstream>

#include "CommonSource/Controls/KeyboardErrorView.h"
#include "CommonSource/Controls/MainMenuViewController.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Controls/ZTSettingButton.h"
#include "CommonSource/Controls/ZTTextButton.h"
#include "CommonSource/Device/DeviceLockFirmupdate.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppUtil.h"
#include "devsim/Fault.h"
#include "platform/ipc/BundleIdentifier.h"
#include "platform/ipc/ProgramInstance.h"
#include "platform/ui/Placement.h"
#include "platform/ui/QtGeometry.h"
#include "q3app/FunctionPanel/PanelRemapController.h"
#include "q3app/MainPanelController.h"
#include "q3app/MainWindow.h"
#include "q3app/Q3WindowRig.h"
#include "support/PlugWatch.h"
#include "support/StandInDialog.h"

namespace kalvero::q3::test {
namespace {

// Copies the whole stream buffer at once. A file that cannot be opened yields an empty string
// rather than an error, so a caller comparing with non-empty text fails at the comparison.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The cast gives null when the current device is no KeyboardEntryQ3, so callers establish that a
// keyboard is connected before they dereference the result.
std::shared_ptr<KeyboardEntryQ3> keyboard() {
    return std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
}

using MainWindowTest = Q3WindowRig;

constexpr kalvero::test::WaitBound kMustHappen{20.0, std::chrono::seconds(30)};
constexpr kalvero::test::Rounds kWithInput = kalvero::test::Rounds::WithInput;

// Waits until the window has had a plug event that a watch made after its own
// now reports (`seen`), and what it queued for the event has run.
template <typename Seen>
bool windowHandled(Seen seen) {
    // The order matters: draining the queue before the event was seen would prove nothing about
    // it. When the event never comes, the second wait is skipped and the result is false.
    return kalvero::test::pumpUntil(seen, kMustHappen, kWithInput) &&
           kalvero::test::pumpPastQueue(kMustHappen, kWithInput);
}

// Waits until a firmware notice the connection may have asked for has had its
// chance to show: what was queued (the first look at the bus among it) has
// run, then a timer started after that, longer than the notice's delay, has
// fired.
bool noticeHadItsChance() {
    // The timer has to start after the queue has run. Started earlier, it could fire before a
    // notice timer that queued work had yet to start, and a late notice would be missed.
    return kalvero::test::pumpPastQueue(kMustHappen, kWithInput) &&
           kalvero::test::pumpPastTimer(1.0, kMustHappen, kWithInput);
}

// ------------------------------------------------------------ the choice

TEST_F(MainWindowTest, ConnectsTheSelectedKeyboardElseTheFirstListedElseShowsNone) {
    struct Case {
        std::vector<std::string> devices;
        std::int64_t selected;
        std::int64_t expected;  // 0: the no-keyboard view
    };
    // With Q4 and Q3S both listed, each is selected in turn, so list order alone cannot satisfy
    // both rows. 0x7777 matches no listed location and falls back to the first entry, kQ4; an
    // empty list gives 0 even though kQ4 is selected.
    const std::vector<Case> cases = {
        {{kQ4Line, kQ3SLine}, kQ4, kQ4},
        {{kQ4Line, kQ3SLine}, kQ3S, kQ3S},
        {{kQ4Line}, 0x7777, kQ4},
        {{}, kQ4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        serveAfresh(c.devices);
        AppParam::selectDeviceLocation = c.selected;
        saveSettings();
        start();
        EXPECT_EQ(controller->conectDeviceLocation(), c.expected);
        // The error view and the device information folder are opposites: the view shows exactly
        // when the location is 0, the folder exists exactly when it is not.
        EXPECT_EQ(controller->views().keyboardErrorView->isVisible(), c.expected == 0);
        EXPECT_EQ(deviceInfoFolderExists(), c.expected != 0);
    }
}

TEST_F(MainWindowTest, ConnectionPublishesNameAndHardwareNumber) {
    serve({kQ4Line});
    start();
    ASSERT_EQ(controller->conectDeviceLocation(), kQ4);
    std::string name;
    std::string hardNumber;
    // Polling pauses while the test itself queries the keyboard, so the two do not talk to it in
    // turns. It is started again before the checks, since the last one reads doPoling.
    controller->stopDevicePolling();
    keyboard()->Q3_GetInfo(Q3_FirmwareInfo::DeviceName, name, false);
    keyboard()->Q3_GetInfo(Q3_FirmwareInfo::HardNumber, hardNumber, false);
    controller->startDevicePolling();
    // Without this, an empty name would let the comparisons below succeed on empty text.
    ASSERT_FALSE(name.empty());
    // The comparison is exact: name, one line break, hardware number, and no line break at the
    // end.
    EXPECT_EQ(readFile(deviceInfoFile(kQ4)), name + "\n" + hardNumber);
    EXPECT_EQ(controller->views().labelDeviceName->text().toStdString(), name);
    EXPECT_EQ(controller->nowHardNumber, hardNumber);
    EXPECT_EQ(AppParam::savedDeviceName, name);
    EXPECT_EQ(AppParam::selectDeviceType, DeviceType::Keyboard);
    EXPECT_TRUE(controller->polling().doPoling);
}

TEST_F(MainWindowTest, KeyboardsThatAreNotOfferedStayUnconnected) {
    // "B0" firmware is listed but not offered; "b0" is offered.
    serve({"keyboard-q3 Q4HA1E1102 0x01100000 usb B0.05", kQ3SLine});
    // Selecting the keyboard that is not offered shows that the selection is looked up among the
    // offered ones: both are listed, one is offered, and the connection falls to kQ3S.
    AppParam::selectDeviceLocation = kQ4;
    saveSettings();
    start();
    EXPECT_EQ(controller->planeDeviceList().size(), 2U);
    ASSERT_EQ(controller->deviceList().size(), 1U);
    EXPECT_EQ(controller->conectDeviceLocation(), kQ3S);

    // A keyboard that can only be found shows the no-keyboard view.
    serveAfresh({"keyboard-q3 Q4HA1E1182 0x01100000 usb 01.05"});
    start();
    EXPECT_EQ(controller->conectDeviceLocation(), 0);
    EXPECT_TRUE(controller->views().keyboardErrorView->isVisible());
}

TEST_F(MainWindowTest, AFirmwareUpdateLockHidesTheKeyboardUntilItGoes) {
    DeviceLockFirmupdate update(kQ4);
    // The lock is taken before the keyboard is served, so the window's first look at the bus
    // already finds it locked and leaves it out of even the plain list.
    ASSERT_TRUE(update.lock());
    serve({kQ4Line});
    start();
    EXPECT_TRUE(controller->planeDeviceList().empty());
    EXPECT_EQ(controller->conectDeviceLocation(), 0);

    // After the release a second keyboard is plugged in, which makes the window look at the bus
    // again. That look finds the unlocked keyboard as well, hence two entries in the list; which
    // of them gets connected is left open.
    update.unlock();
    std::string error;
    ASSERT_TRUE(sim->server->plug(*devsim::DeviceSpec::parseLine(kQ3SLine, error), error));
    ASSERT_TRUE(pumpUntil([&] { return controller->conectDeviceLocation() > 0; }));
    EXPECT_EQ(controller->deviceList().size(), 2U);
}

TEST_F(MainWindowTest, SeriesDecideFeaturesPanesAndTheApcEntry) {
    struct Case {
        std::string line;
        std::size_t panes;
        bool multiPage;
        bool topPanel;
        bool apc;
    };
    // The third and fifth lines differ in one character of the serial, and only the APC
    // expectation changes with it. The pane count stays 5 in both, so it cannot be used to tell
    // whether a keyboard has APC.
    const std::vector<Case> cases = {
        {kQ4Line, 7, true, false, true},
        {"keyboard-q3 W1HC1A0002 0x01100000 usb 01.05", 6, true, false, false},
        {"keyboard-q3 Q3UA1A1002 0x01100000 usb 01.05", 5, true, true, true},
        {"keyboard-q3 Q3SB1A1002 0x01100000 usb 01.05", 5, false, false, true},
        {"keyboard-q3 Q3UA1A0002 0x01100000 usb 01.05", 5, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        serveAfresh({c.line});
        // The APC tab is saved for every row, so the same start shows it kept where APC exists and
        // replaced where it does not.
        AppParam::functionTabSelect = FunctionTab::ApcSetting;
        saveSettings();
        start();
        // Each line places its keyboard at 0x01100000, so the expected location is kQ4 whatever
        // the series.
        ASSERT_EQ(controller->conectDeviceLocation(), kQ4);
        EXPECT_EQ(controller->mainPanelController().panels.size(), c.panes);
        EXPECT_EQ(AppParam::keymapMultiPage, c.multiPage);
        EXPECT_EQ(AppParam::KeyboardTopPanelCustomSupport, c.topPanel);
        EXPECT_EQ(controller->views().mainMenu->menu[1]->isEnabled(), c.apc);
        // A saved APC tab opens the dashboard where there is no APC.
        EXPECT_EQ(AppParam::functionTabSelect.load(),
                  c.apc ? FunctionTab::ApcSetting : FunctionTab::MyKalvero);
    }
}

TEST_F(MainWindowTest, TheSavedTabOpensItsGroup) {
    struct Case {
        FunctionTab saved;
        FunctionTab shown;
        int menu;
    };
    // Key mapping and APC reopen as saved. The LED and other-settings tabs are not restored: both
    // open the dashboard and mark menu entry 0.
    const std::vector<Case> cases = {
        {FunctionTab::KeyMapping, FunctionTab::KeyMapping, 2},
        {FunctionTab::ApcSetting, FunctionTab::ApcSetting, 1},
        {FunctionTab::LedSetting, FunctionTab::MyKalvero, 0},
        {FunctionTab::OtherSetting, FunctionTab::MyKalvero, 0},
    };
    for (const Case& c : cases) {
        serveAfresh({kQ4Line});
        AppParam::functionTabSelect = c.saved;
        saveSettings();
        start();
        EXPECT_EQ(AppParam::functionTabSelect.load(), c.shown);
        EXPECT_TRUE(
            controller->views().mainMenu->menu[static_cast<std::size_t>(c.menu)]->isChecked());
    }
}

// ---------------------------------------------------- connection failures

TEST_F(MainWindowTest, ARefusedStartAsksForTheUpdateAndConnects) {
    serve({kQ4Line});
    std::string error;
    const std::int64_t refused[] = {1};
    // The simulated keyboard is told to answer with start status 1 before the window opens it. The
    // refusal costs one box, after which the connection completes and no exit is recorded.
    ASSERT_TRUE(sim->server->device(kQ4)->control("start-status", refused, error)) << error;
    start();
    EXPECT_EQ(shownBoxes, std::vector<std::string>{"RetryFirmwareUpdate"});
    EXPECT_EQ(controller->conectDeviceLocation(), kQ4);
    EXPECT_TRUE(exits.empty());
}

TEST_F(MainWindowTest, TheFirmwareNoticeComesOncePerConnectionOfAHybridKeyboard) {
    bool maskedWhileUp = false;
    // The mask is sampled while the dialog is up, because it is gone again once the dialog has
    // closed and the test regains control.
    whileDialogUp = [&] { maskedWhileUp = controller->hasMaskView(); };
    // The Y1 family's firmware lacks feature bit 0; the Q4's has it.
    serve({"keyboard-q3 Y1HD1A1002 0x01100000 usb 01.05"});
    start();
    ASSERT_EQ(controller->conectDeviceLocation(), kQ4);
    EXPECT_TRUE(controller->doneShowFirmwareUpdateMassage());
    ASSERT_TRUE(pumpUntil([&] { return dialogsShown == 1; }));
    EXPECT_TRUE(maskedWhileUp);
    // A null window marks the notice as closed; only then can the mask be expected to be gone.
    ASSERT_TRUE(pumpUntil([&] { return controller->dialogFwCheck()->window() == nullptr; }));
    EXPECT_FALSE(controller->hasMaskView());
    // A count of 1 straight away would also hold if a second notice were merely still pending, so
    // the test waits past the notice's delay before it counts again.
    ASSERT_TRUE(noticeHadItsChance());
    EXPECT_EQ(dialogsShown, 1);

    serveAfresh({kQ4Line});
    start();
    EXPECT_FALSE(controller->doneShowFirmwareUpdateMassage());
    // The same wait is needed to show that no notice comes at all. The count is expected to start
    // from 0 again after serveAfresh.
    ASSERT_TRUE(noticeHadItsChance());
    EXPECT_EQ(dialogsShown, 0);
}

// Each row makes the keyboard ignore one command for a number of frames. The outcome is either a
// late but normal connection, or one lost-connection box followed by an exit with code 0.
TEST_F(MainWindowTest, AMemoryMapThatAnswersLateConnectsAFailedOpenOrLoadLosesTheKeyboard) {
    constexpr std::uint8_t kStart = 0x01;
    constexpr std::uint8_t kReadRom = 0xC1;
    struct Case {
        const char* what;
        std::uint8_t command;
        int unanswered;  // frames; a failed read is the frame and its one resend
        bool connects;
    };
    // Each failed read uses up two frames, so 4 unanswered frames are two failed loads and the
    // third load gets its answer. 1000 is meant to outlast all retries.
    const std::vector<Case> cases = {
        {"the third load answers", kReadRom, 4, true},
        {"no load answers", kReadRom, 1000, false},
        {"the open is not answered", kStart, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        serveAfresh({kQ4Line});
        devsim::Fault fault{devsim::FaultKind::NoReply, c.unanswered};
        // Limiting the fault to one command leaves the rest of the conversation intact, so the
        // failure happens at the step the row names.
        fault.command = c.command;
        sim->server->device(kQ4)->addFault(fault);
        start();
        if (c.connects) {
            EXPECT_TRUE(exits.empty());
            EXPECT_TRUE(shownBoxes.empty());
            EXPECT_EQ(controller->conectDeviceLocation(), kQ4);
            EXPECT_FALSE(controller->views().keyboardErrorView->isVisible());
            EXPECT_TRUE(fs::exists(deviceInfoFile(kQ4)));
            // Two failed loads, each followed by its 3 s pause, came first.
            const auto records = sim->server->device(kQ4)->frameLog().records();
            std::vector<double> firstPageReads;
            for (const auto& record : records) {
                // The length check comes first because byte 6 is read: a frame of 6 bytes or fewer
                // has none. Byte 3 holds the command, and a zero in byte 6 keeps only the reads
                // that begin a load.
                if (record.fromHost && record.bytes.size() > 6 && record.bytes[3] == kReadRom &&
                    record.bytes[6] == 0) {
                    firstPageReads.push_back(record.time);
                }
            }
            // At least three, not exactly three, because a resent frame is logged as a further
            // read of the first page.
            ASSERT_GE(firstPageReads.size(), 3U);
            // The span from first to last read contains both pauses, 3 s + 3 s = 6 s.
            EXPECT_GE(firstPageReads.back() - firstPageReads.front(), 6.0);
        } else {
            // A lost keyboard still ends in order: one exit with code 0, the device information
            // folder removed and the settings written.
            EXPECT_EQ(exits, std::vector<int>{0});
            EXPECT_EQ(shownBoxes, std::vector<std::string>{"MsgLostRerirezionToDevice"});
            EXPECT_FALSE(deviceInfoFolderExists());
            EXPECT_TRUE(settingsWritten());
        }
    }
}

// ------------------------------------------------------------- plug events

TEST_F(MainWindowTest, AKeyboardArrivingWithNoneConnectedIsConnected) {
    serve({});
    start();
    ASSERT_EQ(controller->conectDeviceLocation(), 0);
    std::string error;
    ASSERT_TRUE(sim->server->plug(*devsim::DeviceSpec::parseLine(kQ4Line, error), error));
    ASSERT_TRUE(pumpUntil([&] { return controller->conectDeviceLocation() == kQ4; }));
    EXPECT_FALSE(controller->views().keyboardErrorView->isVisible());
    // Without a keyboard the strip has four panes, so seven here means that it was rebuilt for the
    // arrived Q4.
    EXPECT_EQ(controller->mainPanelController().panels.size(), 7U);
    EXPECT_TRUE(fs::exists(deviceInfoFile(kQ4)));
}

TEST_F(MainWindowTest, TheSelectedKeyboardConnectsAtOnceAnotherAfterTheArrivalWait) {
    struct Case {
        std::int64_t selected;
        bool waits;
    };
    // Real seconds, so that the connection's own work on a loaded machine
    // cannot pass for the wait.
    struct RealTime {
        // Member initialisers run before the constructor body, so this holds the old scale before
        // 1.0 replaces it. The destructor puts it back even when a failed ASSERT leaves the test
        // early.
        double scale = platform::Clock::timeScale();
        RealTime() { platform::Clock::setTimeScale(1.0); }
        ~RealTime() { platform::Clock::setTimeScale(scale); }
    } realTime;
    // The same Q4 arrives in both rounds; only the saved selection differs. With kQ4 selected it
    // is taken at once, with kQ3S selected the window first waits.
    for (const Case c : {Case{kQ4, false}, Case{kQ3S, true}}) {
        SCOPED_TRACE(c.waits ? "another keyboard" : "the selected keyboard");
        serveAfresh({});
        AppParam::selectDeviceLocation = c.selected;
        saveSettings();
        start();
        ASSERT_EQ(controller->conectDeviceLocation(), 0);
        std::string error;
        ASSERT_TRUE(sim->server->plug(*devsim::DeviceSpec::parseLine(kQ4Line, error), error));
        ASSERT_TRUE(pumpUntil([&] { return controller->conectDeviceLocation() == kQ4; }));
        // From the look at the arrived keyboard (its device information) to
        // the start of the session.
        double probed = -1;
        double started = -1;
        // Walks the frame log for two moments. Each 0x02 frame overwrites `probed` until the first
        // 0x01 frame with a zero in byte 6 sets `started`, so the gap runs from the last look
        // before the session, not from the first.
        for (const auto& record : sim->server->device(kQ4)->frameLog().records()) {
            if (!record.fromHost || record.bytes.size() < 7) {
                continue;
            }
            if (record.bytes[3] == 0x02 && started < 0) {
                probed = record.time;
            } else if (record.bytes[3] == 0x01 && record.bytes[6] == 0 && started < 0) {
                started = record.time;
            }
        }
        // Both start at -1, so a missing frame fails here instead of giving a meaningless gap.
        ASSERT_GE(probed, 0);
        ASSERT_GT(started, probed);
        if (c.waits) {
            // One limit separates the two cases: the waiting one takes 1.5 s or more, the
            // immediate one less.
            EXPECT_GE(started - probed, 1.5);
        } else {
            EXPECT_LT(started - probed, 1.5);
        }
        // Connecting also moves the selection: in the second round it changes from kQ3S to kQ4.
        EXPECT_EQ(AppParam::selectDeviceLocation, kQ4);
    }
}

TEST_F(MainWindowTest, OtherKeyboardsComingAndGoingChangeNothing) {
    serve({kQ4Line});
    AppParam::selectDeviceLocation = kQ4;
    saveSettings();
    start();
    // Made after start() so that the window's own watch is the older one. Once this watch reports
    // an event, the window has been told of it too.
    const kalvero::test::PlugWatch bus;
    std::string error;
    ASSERT_TRUE(sim->server->plug(*devsim::DeviceSpec::parseLine(kOtherLine, error), error));
    ASSERT_TRUE(windowHandled([&] { return bus.arrivals(kOther) == 1; }));
    ASSERT_TRUE(sim->server->unplug(kOther));
    ASSERT_TRUE(windowHandled([&] { return bus.removals(kOther) == 1; }));
    EXPECT_EQ(controller->conectDeviceLocation(), kQ4);
    EXPECT_TRUE(shownBoxes.empty());
    EXPECT_TRUE(exits.empty());
    EXPECT_FALSE(controller->isAppFourceTerminate);
}

TEST_F(MainWindowTest, UnpluggingTheKeyboardClosesTheRemapPresetEntry) {
    serve({kQ4Line});
    start();
    auto& remap = dynamic_cast<PanelRemapController&>(*controller->panels().remap);
    QTimer watch;
    // Ticks every 10 ms until the text entry is really on screen, then pulls the keyboard. The
    // timer stops itself first so that a later tick cannot unplug a second time.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const auto& entry = controller->dialogEditText;
        if (entry && entry->window() != nullptr && entry->window()->isVisible()) {
            watch.stop();
            sim->server->unplug(kQ4);
        }
    });
    watch.start(10);
    // The watch must already be running here: the entry is expected to be closed as soon as this
    // call returns, so the unplug has to happen inside it.
    remap.mouseDownButtonView(remap.buttonAdd);
    EXPECT_TRUE(controller->dialogEditText == nullptr ||
                controller->dialogEditText->window() == nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !exits.empty(); }));
    EXPECT_EQ(shownBoxes.back(), "MsgLostRerirezionToDevice");
}

TEST_F(MainWindowTest, UnpluggingTheKeyboardUnderABoxCancelsItAndEndsTheProgram) {
    serve({kQ4Line});
    start();
    // Marking changes as unsent is what makes the quit ask, which provides the open box for the
    // unplug to hit.
    controller->setKeyboardSettingsChanged(true);
    // Pulls the keyboard while the exit question is up and returns -1, which is neither the cancel
    // answer 0 nor the agreeing answer 1. Later boxes get 1.
    boxAnswer = [this](const std::string& key) {
        if (key == "ApplicationExitCheck") {
            sim->server->unplug(kQ4);
            return -1;
        }
        return 1;
    };
    QTimer::singleShot(0, [this] { delegate.terminate(); });
    ASSERT_TRUE(pumpUntil([&] { return !exits.empty(); }));
    // The order shows that the question came first and the loss was reported after it. A single
    // exit code shows that the quit request and the unplug did not each end the program.
    EXPECT_EQ(shownBoxes,
              (std::vector<std::string>{"ApplicationExitCheck", "MsgLostRerirezionToDevice"}));
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_TRUE(controller->isAppFourceTerminate);
    EXPECT_TRUE(settingsWritten());
    EXPECT_FALSE(deviceInfoFolderExists());
}

TEST_F(MainWindowTest, UnpluggingWithNoKeyboardConnectedKeepsTheQuitChecks) {
    // Listed but never offered, so nothing is connected.
    serve({"keyboard-q3 Q4HA1E1102 0x01100000 usb B0.05"});
    start();
    ASSERT_EQ(controller->conectDeviceLocation(), 0);
    // The window's own look at the bus has come first: it hears the unplug.
    const kalvero::test::PlugWatch bus;
    // The keyboard was on the bus before this watch existed, so the watch's own first look reports
    // it as one arrival.
    ASSERT_TRUE(windowHandled([&] { return bus.arrivals(kQ4) == 1; }));
    ASSERT_TRUE(sim->server->unplug(kQ4));
    ASSERT_TRUE(windowHandled([&] { return bus.removals(kQ4) == 1; }));
    EXPECT_FALSE(controller->isAppFourceTerminate);
    EXPECT_TRUE(exits.empty());
    // The unplug did not force an end, so an ordinary quit is still needed, and it exits once with
    // code 0.
    delegate.terminate();
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_TRUE(settingsWritten());
}

TEST_F(MainWindowTest, APlugWhileAPopUpMenuIsOpenClosesTheMenu) {
    serve({kQ4Line});
    start();
    QMenu menu;
    menu.addAction(QStringLiteral("row"));
    // popup() returns at once, unlike exec(), so the test can plug a keyboard while the menu stays
    // open.
    menu.popup(QPoint(100, 100));
    ASSERT_TRUE(pumpUntil([&] { return menu.isVisible(); }));
    std::string error;
    ASSERT_TRUE(sim->server->plug(*devsim::DeviceSpec::parseLine(kOtherLine, error), error));
    EXPECT_TRUE(pumpUntil([&] { return !menu.isVisible(); }));
}

// ---------------------------------------------------------------- quitting

TEST_F(MainWindowTest, QuittingWithoutChangesAsksNothingEndsTheSessionAndSaves) {
    serve({kQ4Line});
    start();
    // Remembers the log length so that only frames sent during the quit are searched for the end
    // command.
    const std::size_t before = sim->server->device(kQ4)->frameLog().records().size();
    delegate.terminate();
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_TRUE(shownBoxes.empty());
    const auto frames = hostFrames(kQ4, before);
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), isEndCommand));
    EXPECT_TRUE(settingsWritten());
    EXPECT_FALSE(deviceInfoFolderExists());
    // The stored position is the window's outer frame at the moment of quitting.
    EXPECT_EQ(AppParam::windowPlacement.normalPosition,
              platform::fromQRectF(platform::Placement::frame(controller->window())));
}

TEST_F(MainWindowTest, UnsentChangesAreAskedAboutAndCancelKeepsRunning) {
    serve({kQ4Line});
    start();
    controller->setKeyboardSettingsChanged(true);
    EXPECT_TRUE(controller->views().sendButton->isEnabled());
    // Answer 0 cancels: no exit, the change mark stays set and the keyboard stays connected. The
    // same question answered with 1 further down lets the quit through.
    boxAnswer = [](const std::string&) { return 0; };
    delegate.terminate();
    EXPECT_EQ(shownBoxes, std::vector<std::string>{"ApplicationExitCheck"});
    EXPECT_TRUE(exits.empty());
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
    EXPECT_EQ(controller->conectDeviceLocation(), kQ4);

    boxAnswer = [](const std::string&) { return 1; };
    delegate.terminate();
    EXPECT_EQ(exits, std::vector<int>{0});
}

TEST_F(MainWindowTest, AQuitIsRefusedWhileABoxOrTheTextEntryIsOpen) {
    serve({kQ4Line});
    start();
    controller->dialogEditText = std::make_shared<kalvero::test::StandInDialog>("DialogEditText");
    delegate.terminate();
    EXPECT_TRUE(exits.empty());
    // The entry must be closed before the second half, or it would be the reason for the refusal
    // there as well.
    controller->dialogEditText->closeWindow();

    bool refusedUnderBox = false;
    // Tries to quit from inside the open box and notes whether an exit was recorded at that
    // moment.
    boxAnswer = [&](const std::string&) {
        delegate.terminate();
        refusedUnderBox = exits.empty();
        return 1;
    };
    AppUtil::messageBox("RetryFirmwareUpdate", "OK", "");
    EXPECT_TRUE(refusedUnderBox);
    // The refused quit must not add a box of its own, so only the one opened here is counted.
    EXPECT_TRUE(shownBoxes.size() == 1);
}

TEST_F(MainWindowTest, TheLockFolderStaysWhileTheHubRuns) {
    serve({kQ4Line});
    start();
    fs::create_directories(sharedPath(".lockDevices"));
    {
        // Stands for the running hub by holding its instance claim. The inner block ends the
        // claim, so the first quit leaves the folder alone and the second, with the hub gone,
        // removes it.
        platform::ProgramInstance hub(platform::BundleIdentifier::kVoziduv);
        ASSERT_EQ(hub.claim(), platform::ProgramInstance::Claim::First);
        delegate.terminate();
        EXPECT_TRUE(fs::exists(sharedPath(".lockDevices")));
    }
    delegate.terminate();
    EXPECT_FALSE(fs::exists(sharedPath(".lockDevices")));
}

}  // namespace
}  // namespace kalvero::q3::test
