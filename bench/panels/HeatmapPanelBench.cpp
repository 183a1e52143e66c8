// The heat-map panel's refresh as the polling loop makes it once a second:
// Update_KeyCount() over 128 counted keys and the repaint of the ranking that
// follows, on a shown panel (offscreen).
//
// BM_RefreshAllChanged: every counter changed since the last refresh, so the
// ranking is rebuilt, the table reloaded and repainted (goal: under 5 ms).
// BM_RefreshUnchanged: nothing changed; the ranking is rebuilt and compared,
// nothing is reloaded or repainted (goal: under 0.5 ms).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <functional>
#include <memory>
#include <set>

#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/core/Folders.h"
#include "q3app/FunctionPanel/IPanelHost.h"
#include "q3app/FunctionPanel/PanelHeatmapController.h"

namespace {

using namespace kalvero;

// The main window's part: nothing to draw or open.
class QuietHost : public q3::IPanelHost {
  public:
    void setRerirezedDeviceError(std::int64_t) override {}
    void setNowDeviceName(const std::string&) override {}
    void setNowHardNumber(const std::string&) override {}
    std::string nowHardNumber() const override { return {}; }
    QLabel* labelDeviceName() override { return nullptr; }
    QLabel* connectionTypeImage() override { return nullptr; }
    void setPollingRun(bool) override {}
    bool isPollingPassRunning() const override { return false; }
    int runDialogEditText(const QString&, const QString&, int, QString&) override { return 0; }
    std::optional<EcoModeCustomChoice> runDialogEcoModeCustom() override { return std::nullopt; }
    void runDialogPreview(AppParam::PreviewMode) override {}
};

struct Rig {
    std::shared_ptr<KeyboardEntryQ3> keyboard = std::make_shared<KeyboardEntryQ3>();
    QuietHost host;
    QWidget window;
    std::unique_ptr<q3::PanelHeatmapController> panel;
    std::uint32_t round = 0;

    Rig() {
        // A full-size definition, with keys added for the numbers it leaves
        // free, so that all 128 counters belong to a key.
        keyboard->loadProfile(platform::Folders::resources().value_or("") + "/Profile/Q40A.q3k");
        std::set<int> numbered;
        for (const auto& keytop : keyboard->keytopList) {
            numbered.insert(keytop.code);
        }
        for (int code = 1; code <= 128; ++code) {
            if (!numbered.contains(code)) {
                KeytopEntryQ3 extra;
                extra.code = code;
                keyboard->keytopList.push_back(extra);
            }
        }
        AppParam::setDevice(keyboard);
        panel = std::make_unique<q3::PanelHeatmapController>(&window, &host);
        window.resize(400, 400);
        window.show();
        QApplication::processEvents();
    }
    ~Rig() { AppParam::setDevice(nullptr); }

    // Gives counter i the count base + i, so every count differs from the last round.
    void count(std::uint32_t base) {
        for (int i = 0; i < 128; ++i) {
            const std::uint32_t value = base + static_cast<std::uint32_t>(i);
            for (int b = 0; b < 4; ++b) {
                keyboard->SetMemoryMapByte(Q3_MemorySurface::RAM, 128, i * 4 + b,
                                           static_cast<int>((value >> (24 - 8 * b)) & 0xFF));
            }
        }
    }
    void refresh() {
        panel->Update_KeyCount();
        QApplication::processEvents();  // the repaint the reload asked for
    }
};

void refreshAllChanged(benchmark::State& state, Rig& r) {
    for (auto _ : state) {
        state.PauseTiming();
        r.count(1000 + 1000 * ++r.round);
        state.ResumeTiming();
        r.refresh();
    }
    state.counters["rows"] = static_cast<double>(r.panel->dispKeyrank().size());
}

void refreshUnchanged(benchmark::State& state, Rig& r) {
    r.count(7);
    r.refresh();
    for (auto _ : state) {
        r.refresh();
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The panel and its window go before the application does.
    Rig rig;
    benchmark::RegisterBenchmark("BM_RefreshAllChanged", refreshAllChanged, std::ref(rig))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RefreshUnchanged", refreshUnchanged, std::ref(rig))
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
