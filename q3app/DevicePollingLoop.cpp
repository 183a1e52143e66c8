/*
 * Reads the connected keyboard's live values in the background and hands them to the panels.
 * startDevicePolling queues a loop on a serial queue; each pass pauses, takes hold of the current
 * device, reads what the shown tab needs and then does the slower device check. doPoling tells the
 * loop to go on and isResume tells the main thread that a pass is running; together they let
 * stopDevicePolling wait for the device to be free. A failed key, counter or battery read sets
 * isPolingSuspend, which holds back further tab reads while it is set.
 */
#include "q3app/DevicePollingLoop.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/core/Clock.h"
#include "platform/core/Pump.h"
#include "platform/core/SerialQueue.h"
#include "q3app/FunctionPanel/FunctionPanelFactory.h"

namespace kalvero::q3 {

namespace {

constexpr double kPause = 0.01;
// Between passes that have nothing to read: a wake-up costs about as much CPU
// as a pass, and a hundred a second of them would be the idle program's load.
constexpr double kIdlePause = 0.1;
constexpr std::int64_t kApcInterval = 10;
constexpr std::int64_t kBatteryInterval = 60'000;
constexpr std::int64_t kDeviceCheckInterval = 10'000;
constexpr double kStopLimit = 10.0;
constexpr double kStopStep = 0.01;
constexpr int kLastSlotItem = 160;

}  // namespace

// The timestamps start at the time of construction, so the first battery read comes more than a
// minute later, not at once.
DevicePollingLoop::DevicePollingLoop(IMainViewController& main, QObject& context,
                                     FunctionPanels& panels)
    : main_(main),
      context_(&context),
      panels_(panels),
      lastUpdateDeviceCheck_(platform::Clock::now()),
      lastUpdateHeatmap_(lastUpdateDeviceCheck_),
      lastUpdateBattery_(lastUpdateDeviceCheck_),
      lastUpdateApc_(lastUpdateDeviceCheck_),
      devicePollingQueue_(
          std::make_unique<platform::SerialQueue>("KalveroKeyboard Device Poling Queue")) {
    // The program's state reaches the loop as it changes: asking the main
    // thread at every pass would wake it a hundred times a second while the
    // program sits idle.
    if (qGuiApp != nullptr) {
        // The signal reports changes alone, so the state at the start has to be read here.
        isAppActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
        appStateWatch_ = QObject::connect(
            qGuiApp, &QGuiApplication::applicationStateChanged, &context,
            [this](Qt::ApplicationState state) { isAppActive = state == Qt::ApplicationActive; });
    }
}

DevicePollingLoop::~DevicePollingLoop() {
    QObject::disconnect(appStateWatch_);
    // Cleared before the queue goes, as a loop that still saw it set would keep running on an
    // object being destroyed.
    doPoling = false;
    devicePollingQueue_.reset();
}

// With RawData 700, Minimum 200 and Maximum 1000 the result is 500 / 1000 = 50. A reading below
// Minimum gives a negative difference and is clamped to 0; a Maximum of 0 cannot be divided by, so
// it shows either nothing or full stroke.
double DevicePollingLoop::strokePercent(const Q3_KeyStatus& status) {
    const int difference = static_cast<int>(status.RawData) - static_cast<int>(status.Minimum);
    if (status.Maximum == 0) {
        return difference > 0 ? 100.0 : 0.0;
    }
    return std::clamp(static_cast<double>(difference) / status.Maximum * 100.0, 0.0, 100.0);
}

// A start soon after a stop can find the old loop still in its pause; that loop then carries on,
// and the new one waits behind it on the serial queue. loops counts both.
void DevicePollingLoop::startDevicePolling() {
    doPoling = true;
    ++loops;
    devicePollingQueue_->async([this] {
        loop();
        --loops;
    });
}

void DevicePollingLoop::stopDevicePolling() {
    doPoling = false;
    const double end = platform::Clock::now() + kStopLimit;
    // Waits for the pass, not for the loop itself: a loop in its pause makes no transaction and
    // sees the cleared doPoling when it wakes.
    while (isResume && platform::Clock::now() < end) {
        platform::pump(kStopStep);
    }
}

std::int64_t DevicePollingLoop::millisecondsSince(double since) {
    // Rounded down, so a test for more than 10 ms fails at 10.9 ms and passes from 11 ms on.
    return static_cast<std::int64_t>(std::floor((platform::Clock::now() - since) * 1000.0));
}

void DevicePollingLoop::loop() {
    while (doPoling) {
        platform::Clock::sleep(nextPause());
        // The pass is marked before doPoling is tested, and a stop clears
        // doPoling before it tests isResume: after a stop returns, no pass runs.
        isResume = true;
        if (!doPoling) {
            isResume = false;
            return;
        }
        // The pass keeps its own hold on the device the main thread may replace.
        const auto keyboard = std::dynamic_pointer_cast<KeyboardEntryQ3>(AppParam::device());
        polingDeviceGetDataTimer(keyboard);
        deviceCheck(keyboard);
        isResume = false;
    }
}

// Idle passes are spaced by 0.1 s. On the APC tab, a read made 4 ms ago is due in 7 ms, so the
// pause is 7 ms in place of the usual 10.
double DevicePollingLoop::nextPause() const {
    if (!hasLiveValues()) {
        return kIdlePause;
    }
    // The metered key is read as soon as its interval has passed, not at the
    // first pass after it: a whole pause late would space the reads twice as
    // far apart as the interval allows.
    if (AppParam::functionTabSelect == FunctionTab::ApcSetting) {
        // The extra millisecond matches the rounded-down test in polingDeviceGetDataTimer; waking
        // at exactly 10 ms would find the read not yet due.
        const double due = lastUpdateApc_ + (kApcInterval + 1) / 1000.0;
        const double remaining = due - platform::Clock::now();
        if (remaining > 0) {
            return std::min(remaining, kPause);
        }
    }
    return kPause;
}

// Mirrors the conditions of polingDeviceGetDataTimer. A tab added to the switch there must be
// added here too, or it would be read at the slow idle pace.
bool DevicePollingLoop::hasLiveValues() const {
    if (main_.isPolingSuspend ||
        (AppParam::KeyboardRefreshTiming == KeyRefreshTimig::Forground && !isAppActive)) {
        return false;
    }
    const FunctionTab tab = AppParam::functionTabSelect;
    return tab == FunctionTab::ApcSetting || tab == FunctionTab::MyKalvero;
}

void DevicePollingLoop::polingDeviceGetDataTimer(const std::shared_ptr<KeyboardEntryQ3>& keyboard) {
    if (main_.isPolingSuspend) {
        return;
    }
    if (AppParam::KeyboardRefreshTiming == KeyRefreshTimig::Forground && !isAppActive) {
        return;
    }
    if (!keyboard || keyboard->isRunRerirezing()) {
        return;
    }
    switch (AppParam::functionTabSelect.load()) {
        case FunctionTab::ApcSetting:
            if (millisecondsSince(lastUpdateApc_) > kApcInterval) {
                readMeteredKey(*keyboard);
                // Renewed even when no key was read, so the pause calculation keeps a due time
                // ahead of it.
                lastUpdateApc_ = platform::Clock::now();
            }
            break;
        case FunctionTab::MyKalvero:
            // readCounters renews its own timestamp after a successful read; the battery's is
            // renewed here whatever the outcome.
            if (millisecondsSince(lastUpdateHeatmap_) > AppParam::KeyboardRefreshRate) {
                readCounters(*keyboard);
            }
            if (millisecondsSince(lastUpdateBattery_) > kBatteryInterval) {
                readBattery(*keyboard);
                lastUpdateBattery_ = platform::Clock::now();
            }
            break;
        default:
            break;
    }
}

void DevicePollingLoop::readMeteredKey(KeyboardEntryQ3& keyboard) {
    // The stored key counts from 1, with 0 or less meaning none: key 1 is read as index 0.
    const std::int64_t key = AppParam::kyboard_ScanStroke;
    if (key <= 0) {
        return;
    }
    Q3_KeyStatus status;
    if (keyboard.Q3_ReadKeyStatus(static_cast<int>(key - 1), status) != AppError::NoError) {
        main_.isPolingSuspend = true;
        return;
    }
    if (panels_.apc) {
        panels_.apc->setLevel(strokePercent(status), status.status != 0);
    }
}

// The counter read decides whether polling goes on. Failures of the wireless queries after it are
// ignored, and the state keeps what they left in it.
void DevicePollingLoop::readCounters(KeyboardEntryQ3& keyboard) {
    if (keyboard.Q3_UpdateHeatmap(Q3_MemorySurface::RAM) != AppError::NoError) {
        main_.isPolingSuspend = true;
        return;
    }
    WirelessSlotState state;
    if (keyboard.keyboardRerirezType == Q3_KeyboardRerirezType::Hybrid) {
        keyboard.Q3_GetSlotPairingStatus(state.pairingInfo);
        int last = -1;
        keyboard.Q3_GetSlotLastRerirezed(last);
        state.lastRerirezed = last;
        // Matched to state.info by position, so that array must not grow beyond these four names.
        const Q3_FirmwareInfo names[] = {Q3_FirmwareInfo::Slot1, Q3_FirmwareInfo::Slot2,
                                         Q3_FirmwareInfo::Slot3, Q3_FirmwareInfo::Slot4};
        for (std::size_t i = 0; i < state.info.size(); ++i) {
            keyboard.Q3_GetInfo(names[i], state.info[i], false);
        }
    } else {
        state.lastRerirezed = -1;
    }
    // The state is copied into the call, so the main thread does not share it with the loop. The
    // panels are tested inside, as they may have changed by the time the call runs.
    QMetaObject::invokeMethod(context_, [this, state] {
        if (panels_.heatmap) {
            if (QWidget* view = panels_.heatmap->keyboardView()) {
                for (QWidget* overlay : view->findChildren<QWidget*>()) {
                    overlay->update();
                }
            }
            panels_.heatmap->Update_KeyCount();
        }
        if (panels_.wireless) {
            panels_.wireless->Update_PairingSlotInfo(state);
        }
    });
    lastUpdateHeatmap_ = platform::Clock::now();
}

void DevicePollingLoop::readBattery(KeyboardEntryQ3& keyboard) {
    if (keyboard.keyboardRerirezType != Q3_KeyboardRerirezType::Hybrid) {
        return;
    }
    std::uint8_t level = 0;
    const AppError result = keyboard.Q3_GetBatteryRemainIndex(level);
    QMetaObject::invokeMethod(context_, [this, result, level] {
        if (result != AppError::NoError) {
            // A failure suspends polling on the main thread, so the loop may make another pass
            // before it sees the flag.
            main_.isPolingSuspend = true;
        } else if (panels_.battery) {
            panels_.battery->polingUpdateControls(level);
        }
    });
}

// Runs whatever tab is shown, and also while polling is suspended or the program is inactive. The
// timestamp is renewed even without a wireless keyboard, so the next check is again more than 10
// seconds away.
void DevicePollingLoop::deviceCheck(const std::shared_ptr<KeyboardEntryQ3>& keyboard) {
    if (millisecondsSince(lastUpdateDeviceCheck_) <= kDeviceCheckInterval) {
        return;
    }
    if (keyboard && keyboard->keyboardRerirezType == Q3_KeyboardRerirezType::Hybrid &&
        !keyboard->isRunRerirezing()) {
        // Through the map's bounded store; a failed read is not reported.
        keyboard->Q3_UpdateMemory(Q3_MemorySurface::RAM, kLastSlotItem);
    }
    lastUpdateDeviceCheck_ = platform::Clock::now();
}

}  // namespace kalvero::q3
