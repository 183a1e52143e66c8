#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

#include "CommonSource/Controls/PopoverMaskView.h"
#include "CommonSource/Controls/TabMenuSettingItemView.h"
#include "CommonSource/Controls/TabMenuView.h"
#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTCheckBox.h"
#include "CommonSource/Controls/ZTIconButton.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "devsim/Fault.h"
#include "q3app/Dialog/DialogProfileManager.h"
#include "q3app/Dialog/DialogSettings.h"
#include "q3app/KeyboardView/KeyboardView.h"
#include "q3app/KeyboardView/KeyboardViewController.h"
#include "q3app/MainWindow.h"
#include "q3app/Q3WindowRig.h"
#include "q3app/RecordingPanel.h"

namespace kalvero::q3::test {
namespace {

namespace input = kalvero::test::input;

// Commands of the newer keyboard as the frame log shows them (USB: report ID,
// AA AA, command, flag, length, data).
constexpr std::uint8_t kGeneralRequest = 0xC0;
constexpr std::uint8_t kWriteRom = 0xC2;
constexpr std::uint8_t kReadRam = 0xC3;

std::shared_ptr<KeyboardEntryQ3> keyboard() {
    return std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
}

class WindowAtWorkTest : public Q3WindowRig {
  protected:
    std::size_t frameCount() { return sim->server->device(kQ4)->frameLog().size(); }
    // When the host asked for RAM item `item` (of any keyboard served), in
    // scaled seconds, oldest first.
    std::vector<double> itemReads(int item, std::int64_t location = kQ4) {
        std::vector<double> times;
        for (const auto& record : sim->server->device(location)->frameLog().records()) {
            if (record.fromHost && record.bytes.size() > 6 && record.bytes[3] == kReadRam &&
                record.bytes[6] == item) {
                times.push_back(record.time);
            }
        }
        return times;
    }
    // The host frames of `command` since `from`, as (first data byte) values.
    std::vector<int> commands(std::uint8_t command, std::size_t from) {
        std::vector<int> data;
        for (const auto& frame : hostFrames(kQ4, from)) {
            if (frame.size() > 6 && frame[3] == command) {
                data.push_back(frame[6]);
            }
        }
        return data;
    }
    RecordingPanel& heatmap() { return recording(controller->panels().heatmap); }
    RecordingPanel& wireless() { return recording(controller->panels().wireless); }
    // What the window hands a panel is watched through a recording stand-in
    // put in the real panel's place, with polling stopped for the swap.
    template <typename Interface>
    RecordingPanel& recording(std::unique_ptr<Interface>& slot) {
        if (auto* recorder = dynamic_cast<RecordingPanel*>(slot.get())) {
            return *recorder;
        }
        controller->stopDevicePolling();
        auto made = std::make_unique<RecordingPanel>();
        RecordingPanel& recorder = *made;
        slot = std::move(made);
        controller->startDevicePolling();
        return recorder;
    }
    void fault(devsim::FaultKind kind, int count = 1) {
        sim->server->device(kQ4)->addFault(devsim::Fault{kind, count});
    }
    // Renames the keyboard in its working ROM (unsent, as a panel does, with
    // polling stopped).
    void renameOnDevice(const std::string& name) {
        controller->stopDevicePolling();
        ASSERT_EQ(keyboard()->SetMemoryMapAscii(Q3_MemorySurface::ROM, 40, name, 32),
                  AppError::NoError);
        ASSERT_EQ(keyboard()->_CMD_WriteWithUpdateROM(40), AppError::NoError);
        controller->startDevicePolling();
    }
};

// ---------------------------------------------------------------- polling

TEST(StrokePercentTest, TheMeterShowsTheStrokeBetweenMinimumAndMaximum) {
    struct Case {
        std::uint16_t raw, minimum, maximum;
        double percent;
    };
    const std::vector<Case> cases = {
        {150, 100, 200, 25.0}, {90, 100, 200, 0.0}, {400, 100, 200, 100.0},
        {101, 100, 0, 100.0},  {100, 100, 0, 0.0},  {100, 100, 200, 0.0},
    };
    for (const Case& c : cases) {
        Q3_KeyStatus status;
        status.RawData = c.raw;
        status.Minimum = c.minimum;
        status.Maximum = c.maximum;
        EXPECT_DOUBLE_EQ(DevicePollingLoop::strokePercent(status), c.percent) << c.raw;
    }
}

TEST_F(WindowAtWorkTest, TheDashboardReadsCountersAndHandsWirelessValuesOnTheMainThread) {
    serve({kQ4Line});
    AppParam::KeyboardRefreshRate = 200;
    AppParam::KeyboardRefreshTiming = KeyRefreshTimig::Always;
    start();
    heatmap();
    wireless();
    ASSERT_EQ(AppParam::functionTabSelect.load(), FunctionTab::MyKalvero);
    ASSERT_TRUE(pumpUntil([&] { return heatmap().keyCountUpdates >= 3; }));
    EXPECT_GE(wireless().slotUpdates, 3);
    EXPECT_FALSE(wireless().slotState.pairingInfo.empty());
    EXPECT_FALSE(wireless().slotState.info[0].empty());
}

TEST_F(WindowAtWorkTest, TheApcTabReadsTheMeteredKeyOnly) {
    serve({kQ4Line});
    AppParam::KeyboardRefreshTiming = KeyRefreshTimig::Always;
    start();
    controller->clickMenu(1);
    AppParam::kyboard_ScanStroke = -1;
    // A dashboard pass under way when the tab changed may still end; the
    // passes after it see the tab and the key.
    ASSERT_TRUE(pumpUntil([&] { return !controller->isPollingPassRunning(); }));
    // Item 160 is the device check of a wireless keyboard, on every tab.
    const auto keyReads = [this](std::size_t from) {
        auto items = commands(kReadRam, from);
        items.erase(std::remove(items.begin(), items.end(), 160), items.end());
        return items;
    };
    const std::size_t before = frameCount();
    // A device check ends a pass, after its read of the metered key; the
    // passes between two checks ran wholly after `before`.
    ASSERT_TRUE(pumpUntil([&] {
        const auto items = commands(kReadRam, before);
        return std::count(items.begin(), items.end(), 160) >= 2;
    }));
    EXPECT_TRUE(keyReads(before).empty());

    AppParam::kyboard_ScanStroke = 5;
    ASSERT_TRUE(pumpUntil([&] { return keyReads(before).size() >= 3; }));
    // Key status: RAM item key - 1.
    const auto items = keyReads(before);
    EXPECT_FALSE(items.empty());
    EXPECT_TRUE(std::all_of(items.begin(), items.end(), [](int item) { return item == 4; }));
}

TEST_F(WindowAtWorkTest, AfterAStopReturnsNoFrameIsSentUntilTheNextStart) {
    serve({kQ4Line});
    AppParam::KeyboardRefreshRate = 0;
    AppParam::KeyboardRefreshTiming = KeyRefreshTimig::Always;
    start();
    constexpr double kStopLimit = 10.0;
    for (int round = 0; round < 30; ++round) {
        // The stop waits a bounded while for a pass under way; a busy machine
        // can make the pass outlast it, and the pass then ends on its own.
        const double stopping = platform::Clock::now();
        controller->stopDevicePolling();
        if (platform::Clock::now() - stopping >= kStopLimit) {
            ASSERT_TRUE(pumpUntil([&] { return !controller->polling().isResume; })) << round;
        }
        const std::size_t stopped = frameCount();
        // The loop has had its chance to send once it has seen the stop and
        // ended (with a second start, both queued loops have).
        ASSERT_TRUE(pumpUntil([&] { return controller->polling().loops == 0; })) << round;
        ASSERT_EQ(frameCount(), stopped) << round;
        controller->startDevicePolling();
        if (round % 3 == 0) {
            controller->startDevicePolling();  // a second start runs no second loop
        }
        // The loop is at work again when the next stop comes.
        ASSERT_TRUE(pumpUntil([&] { return frameCount() > stopped; })) << round;
    }
}

// A stop with two starts before it is covered by the test above: after the
// stop no frame is sent, which a second loop would break.

TEST_F(WindowAtWorkTest, PollingInTheForegroundOnlyReadsNothingWhileInactiveAndStopsAtOnce) {
    serve({kQ4Line});
    AppParam::KeyboardRefreshRate = 0;
    AppParam::KeyboardRefreshTiming = KeyRefreshTimig::Forground;
    start();
    constexpr int kFirstCounterItem = 128;
    // The window's activation reaches the program as a window system event
    // some time after it shows; only once it has come does the state the
    // test sets stay until the test changes it.
    ASSERT_TRUE(
        pumpUntil([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }));
    const std::size_t before = frameCount();
    ASSERT_TRUE(pumpUntil([&] { return !commands(kReadRam, before).empty(); }));

    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    // A pass under way when the state changed may still read; once a stop has
    // waited for it, only the ten-second device check reads.
    controller->stopDevicePolling();
    const double settled = platform::Clock::now();
    controller->startDevicePolling();
    ASSERT_TRUE(pumpUntil([&] {
        const auto checks = itemReads(160);
        return !checks.empty() && checks.back() > settled;
    }));
    for (const auto& record : sim->server->device(kQ4)->frameLog().records()) {
        if (record.fromHost && record.time > settled && record.bytes.size() > 6) {
            EXPECT_EQ(record.bytes[3], kReadRam);
            EXPECT_EQ(record.bytes[6], 160) << "a read while the program is inactive";
        }
    }
    const auto counters = itemReads(kFirstCounterItem);
    EXPECT_TRUE(
        std::none_of(counters.begin(), counters.end(), [&](double at) { return at > settled; }));

    // Nothing is in progress for long, so the stop does not run into its limit.
    const double stopping = platform::Clock::now();
    controller->stopDevicePolling();
    EXPECT_LT(platform::Clock::now() - stopping, 10.0);
    EXPECT_FALSE(controller->polling().isResume);
}

TEST_F(WindowAtWorkTest, OnlyAWirelessKeyboardHasItsBatteryReadEachMinuteAndItsSlotEachTenSeconds) {
    constexpr int kBatteryItem = 159;
    constexpr int kLastSlotItem = 160;
    constexpr int kFirstCounterItem = 128;
    struct Case {
        std::string line;
        std::int64_t location;
        bool wireless;
    };
    const std::vector<Case> cases = {{kQ4Line, kQ4, true}, {kQ3SLine, kQ3S, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        serveAfresh({c.line});
        AppParam::KeyboardRefreshTiming = KeyRefreshTimig::Always;
        // A wired keyboard's counter reads show the time passing; a wireless
        // one's would read the slot item themselves, so they wait.
        AppParam::KeyboardRefreshRate = c.wireless ? 100'000'000 : 5'000;
        const double constructed = platform::Clock::now();
        start();
        ASSERT_EQ(AppParam::functionTabSelect.load(), FunctionTab::MyKalvero);
        // What the connection itself read is left out.
        const double connected = platform::Clock::now();
        const auto since = [connected](std::vector<double> times) {
            std::erase_if(times, [connected](double at) { return at < connected; });
            return times;
        };
        if (c.wireless) {
            ASSERT_TRUE(pumpUntil(
                [&] { return since(itemReads(kBatteryItem, c.location)).size() >= 2; }, 600.0));
            const auto battery = since(itemReads(kBatteryItem, c.location));
            const auto slot = since(itemReads(kLastSlotItem, c.location));
            EXPECT_GE(battery.front() - constructed, 60.0);
            EXPECT_GE(battery[1] - battery[0], 60.0);
            ASSERT_GE(slot.size(), 6U);
            for (std::size_t i = 1; i < slot.size(); ++i) {
                EXPECT_GE(slot[i] - slot[i - 1], 10.0) << i;
            }
        } else {
            ASSERT_TRUE(pumpUntil(
                [&] {
                    const auto counters = itemReads(kFirstCounterItem, c.location);
                    return !counters.empty() && counters.back() > constructed + 70.0;
                },
                600.0));
            EXPECT_TRUE(since(itemReads(kBatteryItem, c.location)).empty());
            EXPECT_TRUE(since(itemReads(kLastSlotItem, c.location)).empty());
        }
    }
}

TEST_F(WindowAtWorkTest, AFailedReadSuspendsPollingUntilAnotherTransaction) {
    serve({kQ4Line});
    AppParam::KeyboardRefreshRate = 0;
    AppParam::KeyboardRefreshTiming = KeyRefreshTimig::Always;
    start();
    heatmap();
    wireless();
    // Every read is answered with an error status until the faults are
    // cleared: the link stays in step, so the frame log shows what each pass
    // asked for.
    fault(devsim::FaultKind::WrongStatus, 1 << 30);
    ASSERT_TRUE(pumpUntil([&] { return controller->isPolingSuspend.load(); }));
    // With polling stopped after the pass that failed, the suspension stands,
    // unless that pass's device check lifted it (any transaction does): the
    // next pass then fails again.
    for (int tries = 0;; ++tries) {
        controller->stopDevicePolling();
        ASSERT_TRUE(pumpUntil([&] { return !controller->polling().isResume; }));
        if (controller->isPolingSuspend) {
            break;
        }
        ASSERT_LT(tries, 3) << "every pass lifted the suspension";
        controller->startDevicePolling();
        ASSERT_TRUE(pumpUntil([&] { return controller->isPolingSuspend.load(); }));
    }
    // A pass that read the counters before the fault came posted their
    // update to the main loop. The stop waits for the pass, not for its
    // post, and the waits above may end without one round of the main loop
    // (the suspension seen at the first look): the post can still be queued.
    // Every pass has ended, so every post is queued: let them run first.
    ASSERT_TRUE(kalvero::test::pumpPastQueue({20.0, std::chrono::seconds(30)}, kWithInput));
    const std::size_t suspended = frameCount();
    const int updates = heatmap().keyCountUpdates;
    controller->startDevicePolling();
    // A pass reads its values before its ten-second device check (RAM item
    // 160): once a check has come, a pass has had its chance to read while
    // polling was suspended.
    ASSERT_TRUE(pumpUntil([&] { return !hostFrames(kQ4, suspended).empty(); }));
    const auto first = hostFrames(kQ4, suspended).front();
    EXPECT_TRUE(first[3] == kReadRam && first[6] == 160) << "a read while polling is suspended";
    EXPECT_EQ(heatmap().keyCountUpdates, updates);
    // Any other transaction lifts the suspension.
    sim->server->device(kQ4)->clearFaults();
    controller->stopDevicePolling();
    std::string name;
    keyboard()->Q3_GetInfo(Q3_FirmwareInfo::DeviceName, name, true);
    controller->startDevicePolling();
    EXPECT_TRUE(pumpUntil([&] { return heatmap().keyCountUpdates > updates; }));
}

// ---------------------------------------------------------- send and undo

TEST_F(WindowAtWorkTest, SendStoresTheSettingsAndTakesTheNewName) {
    serve({kQ4Line});
    start();
    renameOnDevice("Renamed");
    controller->setKeyboardSettingsChanged(true);
    ASSERT_TRUE(controller->views().sendButton->toolTipDisplay);

    // Declined: nothing sent.
    boxAnswer = [](const std::string&) { return 0; };
    std::size_t before = frameCount();
    controller->pushSendButton();
    EXPECT_TRUE(commands(kGeneralRequest, before).empty());
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
    EXPECT_TRUE(controller->polling().doPoling);

    boxAnswer = [](const std::string&) { return 1; };
    before = frameCount();
    controller->pushSendButton();
    EXPECT_EQ(commands(kGeneralRequest, before), std::vector<int>{1});
    EXPECT_FALSE(AppParam::keyboardSettingsChanged);
    EXPECT_FALSE(controller->views().sendButton->isEnabled());
    EXPECT_FALSE(controller->views().resetButton->toolTipDisplay);
    EXPECT_EQ(AppParam::savedDeviceName, "Renamed");
    EXPECT_FALSE(controller->hasMaskView());

    // With the flag clear, nothing happens.
    before = frameCount();
    controller->pushSendButton();
    EXPECT_TRUE(commands(kGeneralRequest, before).empty());
}

TEST_F(WindowAtWorkTest, SendWritesAgainAPageWhoseWriteFailedBeforeStoring) {
    serve({kQ4Line});
    start();
    controller->stopDevicePolling();
    fault(devsim::FaultKind::WriteError, 10);
    keyboard()->SetMemoryMapAscii(Q3_MemorySurface::ROM, 40, "Pending", 32);
    EXPECT_NE(keyboard()->_CMD_WriteWithUpdateROM(40), AppError::NoError);
    sim->server->device(kQ4)->clearFaults();
    controller->startDevicePolling();
    controller->setKeyboardSettingsChanged(true);
    const std::size_t before = frameCount();
    controller->pushSendButton();
    const auto frames = hostFrames(kQ4, before);
    const auto write = std::find_if(frames.begin(), frames.end(), [](const auto& f) {
        return f.size() > 6 && f[3] == kWriteRom && f[6] == 40;
    });
    const auto store = std::find_if(frames.begin(), frames.end(), [](const auto& f) {
        return f.size() > 6 && f[3] == kGeneralRequest && f[6] == 1;
    });
    ASSERT_NE(write, frames.end());
    ASSERT_NE(store, frames.end());
    EXPECT_LT(write - frames.begin(), store - frames.begin());
    EXPECT_EQ(AppParam::savedDeviceName, "Pending");
}

TEST_F(WindowAtWorkTest, AFailedStoreOrDiscardIsALostKeyboard) {
    for (const bool undo : {false, true}) {
        SCOPED_TRACE(undo ? "undo" : "send");
        serveAfresh({kQ4Line});
        start();
        controller->setKeyboardSettingsChanged(true);
        fault(devsim::FaultKind::NoReply, 200);
        if (undo) {
            controller->pushUndoButton();
        } else {
            controller->pushSendButton();
        }
        EXPECT_EQ(exits, std::vector<int>{0});
        EXPECT_EQ(shownBoxes.back(), "MsgLostRerirezionToDevice");
        EXPECT_FALSE(deviceInfoFolderExists());
    }
}

TEST_F(WindowAtWorkTest, UndoDiscardsReloadsAndAnnouncesARevertedName) {
    serve({kQ4Line});
    AppParam::KeyboardRefreshTiming = KeyRefreshTimig::Always;
    start();
    heatmap();
    wireless();
    const std::string original = controller->views().labelDeviceName->text().toStdString();
    renameOnDevice("Renamed");
    controller->initControlPanel();
    ASSERT_EQ(controller->views().labelDeviceName->text().toStdString(), "Renamed");
    controller->setKeyboardSettingsChanged(true);
    const int inits = heatmap().initCount;

    // Declined: nothing is sent, and polling runs on throughout.
    bool pollingWhileAsked = false;
    boxAnswer = [&](const std::string&) {
        pollingWhileAsked = controller->polling().doPoling;
        return 0;
    };
    std::size_t before = frameCount();
    controller->pushUndoButton();
    EXPECT_TRUE(pollingWhileAsked);
    EXPECT_TRUE(controller->polling().doPoling);
    EXPECT_TRUE(commands(kGeneralRequest, before).empty());
    EXPECT_FALSE(controller->hasMaskView());
    const int counted = heatmap().keyCountUpdates;
    EXPECT_TRUE(pumpUntil([&] { return heatmap().keyCountUpdates > counted; }));

    boxAnswer = [](const std::string&) { return 1; };
    before = frameCount();
    controller->pushUndoButton();
    EXPECT_EQ(commands(kGeneralRequest, before), std::vector<int>{2});
    EXPECT_FALSE(AppParam::keyboardSettingsChanged);
    EXPECT_EQ(heatmap().initCount, inits + 1);
    EXPECT_EQ(controller->views().labelDeviceName->text().toStdString(), original);
    std::ifstream info(deviceInfoFile(kQ4));
    std::string firstLine;
    std::getline(info, firstLine);
    EXPECT_EQ(firstLine, original);
}

// ---------------------------------------------------- masks and the more menu

TEST_F(WindowAtWorkTest, TheDialogMaskIsOneMaskRemovedOnce) {
    serve({});
    start();
    controller->setDialogMask(true);
    controller->setDialogMask(true);
    EXPECT_TRUE(controller->hasMaskView());
    controller->setDialogMask(false);
    EXPECT_FALSE(controller->hasMaskView());
    controller->setDialogMask(false);
    EXPECT_FALSE(controller->hasMaskView());
}

TEST_F(WindowAtWorkTest, TheMoreMenuFollowsTheKeyboard) {
    struct Case {
        std::vector<std::string> devices;
        std::vector<bool> moreEnabled;
        std::size_t accessoryRows;
        bool printEnabled;
    };
    const std::vector<Case> cases = {
        {{}, {false, false, false, true}, 2, false},
        {{kQ4Line}, {true, true, true, true}, 3, false},
        {{"keyboard-q3 Q3UA1A1002 0x01100000 usb 01.05"}, {true, true, true, true}, 2, true},
    };
    for (const Case& c : cases) {
        serveAfresh(c.devices);
        start();
        controller->buttonMoreClick();
        TabMenuView& menu = *controller->otherMenuView();
        const auto rows = menu.rows();
        ASSERT_EQ(rows.size(), 4U);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i]->isEnable, c.moreEnabled[i]) << i;
        }
        const auto& accessory = *menu.items[1].subMenuListView;
        ASSERT_EQ(accessory.items.size(), c.accessoryRows);
        EXPECT_EQ(accessory.rows().back()->isEnable, c.printEnabled);
        controller->mouseDownPopoverMaskView(nullptr);
    }
}

TEST_F(WindowAtWorkTest, TheMoreMenuOpensOnTheScreenAtItsButtonOrShiftedFromTheEdge) {
    serve({kQ4Line});
    start();
    MainWindow& window = controller->window();
    ZTIconButton& more = *controller->views().moreButton;
    const QRect screen = window.screen()->availableGeometry();
    struct Case {
        const char* where;
        int buttonCentre;  // screen x
        bool atTheButton;
    };
    const std::vector<Case> cases = {
        {"far from the edge", screen.left() + 100, true},
        {"at the right edge", screen.right() - 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const QPoint centre = more.mapTo(&window, input::centreOf(more));
        window.move(c.buttonCentre - centre.x(), window.y());
        ASSERT_TRUE(pumpUntil(
            [&] { return more.mapToGlobal(input::centreOf(more)).x() == c.buttonCentre; }));
        TabMenuView& menu = openMoreMenu();
        const QRect shown = menu.popover->mPopoverWindow()->frameGeometry();
        EXPECT_TRUE(screen.contains(shown))
            << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
        if (c.atTheButton) {
            EXPECT_NEAR(shown.left(), c.buttonCentre, 1);
        } else {
            EXPECT_LT(shown.left(), c.buttonCentre);
        }
        // A click beside the menu closes it.
        ASSERT_TRUE(input::click(*menu.popoverMaskView, QPoint(1, 1)));
        EXPECT_TRUE(pumpUntil([&] { return !menu.popover->mPopoverWindow()->isVisible(); }));
    }
}

TEST_F(WindowAtWorkTest, AQuitIsRefusedWhileTheProfileManagerIsOpen) {
    serve({kQ4Line});
    start();
    std::optional<bool> refused;
    whileDialogUp = [&] {
        delegate.terminate();
        refused = exits.empty();
    };
    TabMenuView& menu = openMoreMenu();
    ASSERT_TRUE(input::click(*menu.rows().front()));
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_NE(dynamic_cast<DialogProfileManager*>(controller->dialogProfile().get()), nullptr);
    EXPECT_EQ(refused, true);
    EXPECT_TRUE(shownBoxes.empty());
    // Once it is closed the same quit goes through.
    delegate.terminate();
    EXPECT_EQ(exits, std::vector<int>{0});
}

TEST_F(WindowAtWorkTest, TheResetDialogMarksChangesOnlyWhenItReset) {
    serve({kQ4Line});
    start();
    dialogAnswer = 0;
    controller->clickTabMenuItem(nullptr, FunctionItem::MainResetSettings);
    EXPECT_FALSE(AppParam::keyboardSettingsChanged);
    dialogAnswer = 1;
    controller->clickTabMenuItem(nullptr, FunctionItem::MainResetSettings);
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
    EXPECT_EQ(dialogsShown, 2);
    EXPECT_FALSE(controller->hasMaskView());
}

TEST_F(WindowAtWorkTest, ARowChosenAgainWhileItsDialogIsUpLeavesTheFirstDialogToItsRun) {
    serve({kQ4Line});
    start();
    // The second choice runs inside the first dialog's session; a timer of the
    // test's own answers it there, since the rig's timer is busy with the first.
    QTimer answerInside;
    answerInside.setInterval(10);
    QObject::connect(&answerInside, &QTimer::timeout, [this] { answerDialogs(); });
    bool again = true;
    whileDialogUp = [&] {
        if (std::exchange(again, false)) {
            answerInside.start();
            controller->clickTabMenuItem(nullptr, FunctionItem::MainResetSettings);
            answerInside.stop();
        }
    };
    controller->clickTabMenuItem(nullptr, FunctionItem::MainResetSettings);
    EXPECT_EQ(dialogsShown, 2);
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
    EXPECT_FALSE(controller->hasMaskView());
}

TEST_F(WindowAtWorkTest, ThePrintDialogRunsWithTheForcedWaitAndTheMacKeymapWrites) {
    serve({kQ4Line});
    start();
    bool forcedWhileUp = false;
    whileDialogUp = [&] { forcedWhileUp = AppParam::sendBuffTimeoutLoopFourceWait; };
    controller->clickTabMenuItem(nullptr, FunctionItem::MainAccessorySubPrint);
    EXPECT_TRUE(forcedWhileUp);
    EXPECT_FALSE(AppParam::sendBuffTimeoutLoopFourceWait);

    const std::size_t before = frameCount();
    controller->clickTabMenuItem(nullptr, FunctionItem::MainAccessorySubMacKeymap);
    EXPECT_EQ(shownBoxes.back(), "MacKeymapExec");
    EXPECT_FALSE(commands(kWriteRom, before).empty());
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);
    EXPECT_TRUE(controller->polling().doPoling);
}

TEST_F(WindowAtWorkTest, TheSettingsEntryShowsTheDashboardAndOpensTheSettings) {
    serve({kQ4Line});
    start();
    controller->clickMenu(1);
    controller->clickMenu(3);
    EXPECT_EQ(AppParam::functionTabSelect.load(), FunctionTab::MyKalvero);
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_NE(dynamic_cast<DialogSettings*>(controller->dialogSettings().get()), nullptr);
    EXPECT_EQ(controller->dialogSettings()->window(), nullptr);
    EXPECT_FALSE(controller->hasMaskView());
}

TEST_F(WindowAtWorkTest, TheSettingsChangeTheKeyboardPictureAtOnceAndCancelPutsItBack) {
    serve({"keyboard-q3 Q3UA1A1002 0x01100000 usb 01.05"});
    start();
    ASSERT_TRUE(AppParam::KeyboardTopPanelCustomSupport);
    const platform::Color green{0, 1, 0, 1};
    AppParam::KeyboardBackgroundColor = green;
    AppParam::KeyboardTopPanel = WapllPaperType::PanelColor;
    const KeyboardView& picture = *controller->views().keyboardViewController->keyboardView;
    controller->views().keyboardViewController->updateView();
    ASSERT_NE(picture.panelColor(), green);
    std::optional<platform::Color> shownWhileUp;
    bool masked = true;
    whileDialogUp = [&] {
        auto& dialog = dynamic_cast<DialogSettings&>(*controller->dialogSettings());
        masked = !dialog.maskView.isNull();
        // Off: the user's colour shows on the keyboard at once.
        dialog.defaultColorCheckbox->click();
        shownWhileUp = picture.panelColor();
        dialog.buttonCancel->click();
    };
    controller->settingsMenu_Click();
    EXPECT_FALSE(masked);
    EXPECT_EQ(shownWhileUp, green);
    EXPECT_EQ(AppParam::KeyboardTopPanel, WapllPaperType::PanelColor);
    EXPECT_NE(picture.panelColor(), green);
    EXPECT_FALSE(controller->hasMaskView());
}

TEST_F(WindowAtWorkTest, WithTheForcedWaitSetAMainThreadReadTimeOutStillRetries) {
    serve({kQ4Line});
    start();
    controller->stopDevicePolling();
    // Only the main thread clears the flag, so a wait for it there would never end.
    AppParam::sendBuffTimeoutLoopFourceWait = true;
    fault(devsim::FaultKind::NoReply, 2);  // the frame and its one resend: a read time-out
    std::string name;
    EXPECT_EQ(keyboard()->Q3_GetInfo(Q3_FirmwareInfo::DeviceName, name, true), AppError::NoError);
    AppParam::sendBuffTimeoutLoopFourceWait = false;
    EXPECT_FALSE(name.empty());
}

}  // namespace
}  // namespace kalvero::q3::test
