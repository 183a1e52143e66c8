// The key-stroke meter of the APC tab.
//
// BM_KeyStatusToMeterPainted: the whole path, in kalvero-q3's window run in
// this process on a simulated Q3S answering after 1 ms: from a change of the
// metered key's status in the simulator, through the polling loop's read and
// the panel, to the end of the repaint that shows the meter's new count
// (goal: median under 15 ms, 95th percentile under 25 ms). Each sample flips
// the key between released and fully pressed; the meter then climbs or falls
// three segments a reading, and every reading that changes the count must be
// painted: "paints_per_travel" counts the repaints of one full travel (six
// readings), "repaints_per_s" their rate while the meter moves (goal: at
// least 40).
//
// BM_SetLevelToPainted: the panel's own share, from setLevel to the meter's
// segments painted (goal: under 1 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <chrono>
#include <memory>

#include "CommonSource/Controls/MessageBoxPresenter.h"
#include "CommonSource/Utility/AppParam.h"
#include "Figures.h"
#include "PrivateFolders.h"
#include "SimulatedKeyboard.h"
#include "devsim/DeviceServer.h"
#include "devsim/InProcessLink.h"
#include "platform/core/ProgramExit.h"
#include "platform/core/Pump.h"
#include "platform/hid/HidBackend.h"
#include "platform/hid/SimHidBackend.h"
#include "q3app/AppDelegate.h"
#include "q3app/FunctionPanel/PanelApcController.h"
#include "q3app/KeyboardView/KeyboardView.h"
#include "q3app/MainViewController.h"
#include "q3app/MainWindow.h"
#include "q3app/ProgramStartup.h"

using namespace kalvero;
using namespace kalvero::q3;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int64_t kQ3S = 0x01200000;
constexpr int kMeteredKey = 30;

// kalvero-q3's window in this process, started as main() starts it, on the
// APC tab with a simulated Q3S whose every answer comes 1 ms late.
class MeterWindow {
  public:
    MeterWindow() {
        static int argc = 1;
        static char name[] = "kalvero-bench";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
        std::string error;
        const auto spec =
            devsim::DeviceSpec::parseLine("keyboard-q3 Q3SB1A1002 0x01200000 usb 01.02", error);
        server_->plug(*spec, error);
        server_->device(kQ3S)->addFault(
            devsim::Fault{devsim::FaultKind::LateReply, 1 << 30, 0.001, 0});
        platform::HidBackend::setCurrent(std::make_shared<platform::SimHidBackend>(
            std::make_shared<devsim::InProcessLink>(server_)));
        platform::ProgramExit::setHookForTesting([](int) {});
        MessageBoxPresenter::install();
        ProgramStartup startup;
        startup.preferredLanguages = {"en"};
        if (!folders_.ok() || !startup.run()) {
            return;
        }
        AppParam::functionTabSelect = FunctionTab::ApcSetting;
        AppParam::KeyboardRefreshTiming = KeyRefreshTimig::Always;
        controller_ = std::make_unique<MainViewController>(delegate_);
        delegate_.mainController = controller_.get();
        controller_->viewDidLoad();
        controller_->viewWillAppear();
        panel = dynamic_cast<PanelApcController*>(controller_->panels().apc.get());
        AppParam::kyboard_ScanStroke = kMeteredKey;
    }
    ~MeterWindow() {
        controller_.reset();
        platform::HidBackend::setCurrent(nullptr);
        platform::ProgramExit::setHookForTesting({});
    }

    QWidget& window() const { return controller_->window(); }

    // The metered key released (raw 0) or fully pressed.
    void setKey(bool pressed) {
        const std::int64_t arguments[] = {kMeteredKey, pressed ? 1 : 0, pressed ? 0xFFFF : 0};
        std::string error;
        server_->device(kQ3S)->control("key", arguments, error);
    }

    PanelApcController* panel = nullptr;

  private:
    bench::PrivateFolders folders_;
    std::unique_ptr<QApplication> app_;
    std::shared_ptr<devsim::DeviceServer> server_ = std::make_shared<devsim::DeviceServer>();
    AppDelegate delegate_;
    std::unique_ptr<MainViewController> controller_;
};

// Notes the end of every repaint of the window in which the meter was painted.
class MeterPaints : public QObject {
  public:
    MeterPaints(QWidget& window, PanelApcController& panel)
        : window_(window), meter_(*panel.keyStrokeMeterView), panel_(panel) {
        last = Clock::now();
        window_.installEventFilter(this);
        meter_.installEventFilter(this);
    }
    ~MeterPaints() override {
        window_.removeEventFilter(this);
        meter_.removeEventFilter(this);
    }

    int count = 0;
    int level = 0;  // the meter's count at the last repaint
    Clock::time_point last;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &meter_ && event->type() == QEvent::Paint) {
            meterPainted_ = true;
        }
        if (watched != &window_ || event->type() != QEvent::UpdateRequest) {
            return false;
        }
        // The window paints its dirty widgets and flushes them inside this
        // event; delivered here (a direct call passes no filter), its end is seen.
        static_cast<QObject&>(window_).event(event);
        if (meterPainted_) {
            meterPainted_ = false;
            ++count;
            level = panel_.now_level;
            last = Clock::now();
        }
        return true;
    }

  private:
    QWidget& window_;
    QWidget& meter_;
    PanelApcController& panel_;
    bool meterPainted_ = false;
};

// Turns the event loop until `done` holds; false after `seconds`.
template <typename Done>
bool pumpUntil(Done done, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (Clock::now() >= end) {
            return false;
        }
        platform::pump(0.001);
    }
    return true;
}

void BM_KeyStatusToMeterPainted(benchmark::State& state) {
    MeterWindow rig;
    if (rig.panel == nullptr) {
        state.SkipWithError("the window did not come up on the APC tab");
        return;
    }
    MeterPaints paints(rig.window(), *rig.panel);
    const int full = rig.panel->max_level + 1;
    rig.setKey(false);
    if (!pumpUntil([&] { return rig.panel->now_level == 0; }, 10) ||
        pumpUntil([] { return false; }, 0.05)) {
        state.SkipWithError("the meter never settled");
        return;
    }
    bench::Figures latency;
    bench::Figures travelPaints;
    double movingSeconds = 0;
    int movingPaints = 0;
    bool pressed = false;
    for (auto _ : state) {
        pressed = !pressed;
        const int before = paints.count;
        const auto changed = Clock::now();
        rig.setKey(pressed);
        // The first repaint that shows the meter moved.
        const int settled = pressed ? 0 : full;
        if (!pumpUntil([&] { return paints.count > before && paints.level != settled; }, 10)) {
            state.SkipWithError("the meter was never repainted");
            break;
        }
        const double seconds = std::chrono::duration<double>(paints.last - changed).count();
        state.SetIterationTime(seconds);
        latency.values.push_back(seconds);
        // The rest of the travel, then the last reading's repaint.
        const auto firstPaint = paints.last;
        if (!pumpUntil([&] { return rig.panel->now_level == (pressed ? full : 0); }, 10)) {
            state.SkipWithError("the meter never reached the key's count");
            break;
        }
        pumpUntil([] { return false; }, 0.05);
        const int travel = paints.count - before;
        travelPaints.values.push_back(travel);
        movingSeconds += std::chrono::duration<double>(paints.last - firstPaint).count();
        movingPaints += travel - 1;
    }
    state.counters["median_ms"] = latency.median() * 1e3;
    state.counters["p95_ms"] = latency.percentile(0.95) * 1e3;
    state.counters["best_ms"] = latency.best() * 1e3;
    state.counters["paints_per_travel"] = travelPaints.median();
    state.counters["repaints_per_s"] = movingSeconds > 0 ? movingPaints / movingSeconds : 0;
}
BENCHMARK(BM_KeyStatusToMeterPainted)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(100);

void BM_SetLevelToPainted(benchmark::State& state) {
    const bench::PrivateFolders folders;
    bench::SimulatedKeyboard sim("Q3SB1A1002", 331);
    if (!sim.ok) {
        state.SkipWithError("the simulated keyboard did not load");
        return;
    }
    KeyboardView view;
    view.resize(1000, 331);
    view.initView();
    PanelApcController panel(nullptr, &view);
    panel.initControler();
    QImage image(panel.keyStrokeMeterView->size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    bool down = true;
    for (auto _ : state) {
        // Full stroke and back: every reading changes the count.
        panel.setLevel(down ? 100 : 0, down);
        QCoreApplication::processEvents();
        panel.keyStrokeMeterView->render(&image);
        down = panel.now_level == 16 ? false : panel.now_level == 0 ? true : down;
    }
}
BENCHMARK(BM_SetLevelToPainted)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
