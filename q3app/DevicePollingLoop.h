#pragma once

#include <QMetaObject>
#include <QPointer>
#include <atomic>
#include <cstdint>
#include <memory>

#include "CommonSource/Utility/Q3_KeyStatus.h"

class QObject;

namespace kalvero {
class IMainViewController;
class KeyboardEntryQ3;
namespace platform {
class SerialQueue;
}
}  // namespace kalvero

namespace kalvero::q3 {

struct FunctionPanels;

// The background reads of the connected keyboard's live values: the metered
// key's stroke on the APC tab; the key-press counters, pairing state, slot
// names and battery on the dashboard; RAM item 160 every ten seconds on a
// wireless keyboard. It never writes to the keyboard.
//
// The loop runs on its own serial queue. Every main-thread sequence of device
// transactions is bracketed by stopDevicePolling() and startDevicePolling():
// once a stop has returned (without giving up), the loop makes no transaction
// until the next start. Values reach the panels by value on the main thread,
// except the stroke meter, which draws on the main thread itself.
class DevicePollingLoop {
  public:
    // `main` carries isPolingSuspend; `context` is the main-thread object the
    // deliveries run on (dropped when it goes); `panels` receive the values.
    DevicePollingLoop(IMainViewController& main, QObject& context, FunctionPanels& panels);
    ~DevicePollingLoop();
    DevicePollingLoop(const DevicePollingLoop&) = delete;
    DevicePollingLoop& operator=(const DevicePollingLoop&) = delete;

    // The loop goes on while true.
    std::atomic<bool> doPoling{false};
    // A pass (poll step and device check) is in progress.
    std::atomic<bool> isResume{false};
    // Loops queued or running: each start queues one, and each ends once it
    // finds doPoling cleared. 0 after a stop once the loop has seen the stop.
    std::atomic<int> loops{0};
    // Whether the program is active (Qt's application state), kept up to
    // date on the main thread as the state changes.
    std::atomic<bool> isAppActive{true};

    // Main thread: sets doPoling and queues the loop.
    void startDevicePolling();
    // Main thread: clears doPoling and waits (handling queued work, never user
    // input) until no pass is in progress, 10 s at most.
    void stopDevicePolling();

    // The stroke a key status shows, 0 to 100: (RawData - Minimum) / Maximum.
    static double strokePercent(const Q3_KeyStatus& status);

  private:
    void loop();
    // Whether a pass now would read anything: a live tab shown, polling not
    // suspended, the program active or polled always.
    bool hasLiveValues() const;
    // How long to wait before the next pass: until the metered key is due on
    // the APC tab, never more than the usual pause.
    double nextPause() const;
    void polingDeviceGetDataTimer(const std::shared_ptr<KeyboardEntryQ3>& keyboard);
    void readMeteredKey(KeyboardEntryQ3& keyboard);
    void readCounters(KeyboardEntryQ3& keyboard);
    void readBattery(KeyboardEntryQ3& keyboard);
    void deviceCheck(const std::shared_ptr<KeyboardEntryQ3>& keyboard);
    // Whole milliseconds of the scaled clock since `since`.
    static std::int64_t millisecondsSince(double since);

    IMainViewController& main_;
    QPointer<QObject> context_;
    QMetaObject::Connection appStateWatch_;
    FunctionPanels& panels_;
    // Touched by the loop only, after construction.
    double lastUpdateDeviceCheck_;
    double lastUpdateHeatmap_;
    double lastUpdateBattery_;
    double lastUpdateApc_;
    // Last: destroyed first, so the loop ends before the fields above go.
    std::unique_ptr<platform::SerialQueue> devicePollingQueue_;
};

}  // namespace kalvero::q3
