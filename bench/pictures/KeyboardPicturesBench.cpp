// Speed of drawing the keyboard pictures at build time: the whole set as the
// build writes it (goal: a few seconds), and the layers of one keyboard.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <string>

#include "platform/core/TempFolder.h"
#include "resources/keyboards/LayoutCatalog.h"
#include "resources/pictures/KeyboardPainter.h"
#include "resources/pictures/PictureSet.h"

using namespace kalvero;

namespace {

// The folder is created inside the timed loop, so each pass writes the set into a new one and its
// setup counts towards the result.
void BM_RenderWholeSet(benchmark::State& state) {
    for (auto _ : state) {
        platform::TempFolder folder;
        std::string error;
        if (!pictures::PictureSet::render(folder.path(), error)) {
            // SkipWithError only marks the run as failed; the return is what leaves the loop.
            state.SkipWithError(error.c_str());
            return;
        }
    }
}
BENCHMARK(BM_RenderWholeSet)->Unit(benchmark::kMillisecond)->Iterations(3);

// The painter and colour are prepared before the loop, so only keytops() is timed. Each legend is
// the usage number in decimal: usage 4 is drawn as "4".
void BM_DrawFullSizeKeytops(benchmark::State& state) {
    const pictures::KeyboardPainter painter(*layouts::LayoutCatalog::forLetter('A'));
    const QColor keytops = pictures::KeyboardPainter::keytopColour("BLACK");
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            painter.keytops(keytops, [](unsigned usage) { return std::to_string(usage); }));
    }
}
BENCHMARK(BM_DrawFullSizeKeytops)->Unit(benchmark::kMillisecond);

// One iteration draws both layers, so the reported time is their sum.
void BM_DrawBodyAndPanel(benchmark::State& state) {
    const pictures::KeyboardPainter painter(*layouts::LayoutCatalog::forLetter('A'));
    const QColor colour = pictures::KeyboardPainter::caseColour("WHITE");
    for (auto _ : state) {
        benchmark::DoNotOptimize(painter.body(colour));
        benchmark::DoNotOptimize(painter.panel(colour));
    }
}
BENCHMARK(BM_DrawBodyAndPanel)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // An unset or empty variable selects offscreen drawing, while a caller's own choice stands.
    // QGuiApplication picks its platform when constructed, so this must come first.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);  // fonts for the legends
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
