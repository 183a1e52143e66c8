// One repaint of the keyboard picture after a stroke counter changed, with
// labels and the heat map on the largest layout at pixel ratio 2 (goal:
// under 8 ms); and the preview's own picture of that keyboard after an
// option click, drawn again (the key colour box) and composed and drawn again
// (the key map box) (goal: well under the 100 ms of a whole refresh).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "SimulatedKeyboard.h"
#include "q3app/KeyboardView/KeyboardPreviewPicture.h"
#include "q3app/KeyboardView/KeyboardView.h"
#include "q3app/KeyboardView/KeyboardViewController.h"

using namespace kalvero;
using namespace kalvero::q3;

namespace {

void BM_RepaintAfterCounterUpdate(benchmark::State& state) {
    bench::SimulatedKeyboard sim("Q4HA1E1102", 331);
    if (!sim.ok) {
        state.SkipWithError("the simulated keyboard did not load");
        return;
    }
    AppParam::functionTabSelect = FunctionTab::MyKalvero;
    AppParam::keymapDispMode = KeymapMode::Remap;
    KeyboardViewController controller;
    KeyboardView& view = *controller.keyboardView;
    QImage image(view.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    int count = 0;
    for (auto _ : state) {
        sim.keyboard->SetMemoryMapWord(Q3_MemorySurface::RAM, 128, 1, ++count % 1000);
        image.fill(Qt::transparent);
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RepaintAfterCounterUpdate)->Unit(benchmark::kMillisecond);

void BM_PreviewPictureAtPixelRatio2(benchmark::State& state) {
    bench::SimulatedKeyboard sim("Q4HA1E1102", 331);
    if (!sim.ok) {
        state.SkipWithError("the simulated keyboard did not load");
        return;
    }
    AppParam::functionTabSelect = FunctionTab::MyKalvero;
    AppParam::previewMode = AppParam::PreviewMode::Heatmap;
    const bool recompose = state.range(0) != 0;
    KeyboardPreviewPicture picture;
    bool remap = false;
    for (auto _ : state) {
        if (recompose) {
            remap = !remap;
        } else {
            AppParam::previewDrawKeyColor = !AppParam::previewDrawKeyColor;
        }
        AppParam::previewDrawKeyMap = remap ? KeymapMode::Remap : KeymapMode::Image;
        auto image = picture.render(false, 2.0);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_PreviewPictureAtPixelRatio2)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
