// kalvero-q3 from process start to the first paint of its window connected
// to a Q4 on kalvero-devsim, the keyboard picture included (goal: under
// 0.5 s). The first paint is the first flush of the window's backing store,
// which Qt's painting log reports; that log adds its own writing to the
// figure, so it is an upper bound.
//
// Each run starts the program, waits for the flush, checks the keyboard was
// connected by then, and quits it with SIGTERM (the settings it writes are
// read by the next start, as on a user's machine; the first start has none).
// "best_s" and "median_s" are over the runs.
#include <benchmark/benchmark.h>

#include "ProgramRun.h"

namespace {

using namespace kalvero;

void BM_ProgramStartToFirstPaint(benchmark::State& state) {
    bench::ProgramSession session;
    if (!session.ok()) {
        state.SkipWithError("kalvero-devsim did not start");
        return;
    }
    bench::Figures figures;
    for (auto _ : state) {
        bench::ProgramProcess program({"QT_LOGGING_RULES=qt.widgets.painting=true"});
        const auto painted = program.waitForLine("Flushing top level", 60);
        if (!painted) {
            state.SkipWithError("the window never painted");
            break;
        }
        if (!bench::ProgramSession::connected()) {
            state.SkipWithError("the window painted before the keyboard connected");
            break;
        }
        const double seconds = std::chrono::duration<double>(*painted - program.started).count();
        state.SetIterationTime(seconds);
        figures.values.push_back(seconds);
        if (program.terminate() != 0) {
            state.SkipWithError("the program did not end with status 0");
            break;
        }
    }
    state.counters["best_s"] = figures.best();
    state.counters["median_s"] = figures.median();
}
BENCHMARK(BM_ProgramStartToFirstPaint)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(7);

}  // namespace

BENCHMARK_MAIN();
