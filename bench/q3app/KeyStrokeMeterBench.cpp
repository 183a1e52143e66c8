// The APC panel's share of a key-stroke reading: from setLevel to the
// meter's segments painted (goal: under 1 ms). The polling pass that reads
// the key's status before it belongs to the main window's runtime.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>

#include "SimulatedKeyboard.h"
#include "q3app/FunctionPanel/PanelApcController.h"
#include "q3app/KeyboardView/KeyboardView.h"

using namespace kalvero;
using namespace kalvero::q3;

namespace {

void BM_SetLevelToPainted(benchmark::State& state) {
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
