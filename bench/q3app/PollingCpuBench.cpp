// CPU time of kalvero-q3, all its threads, while its window shows a Q4
// connected on kalvero-devsim and the background polling runs:
//
// BM_PollingNothingToRead: the key-mapping tab, which shows no live values,
// so the loop only wakes and looks (goal: under 1 % of one core).
// BM_PollingDashboard: the dashboard, its key counters, pairing state and
// slot names read every second (the default refresh rate), the picture
// redrawn after each read.
//
// Each run starts the program with that tab saved in its settings, lets the
// start-up settle, then measures 10 s of wall time. "cpu_percent" is the
// process's CPU time over that window, as a share of one core; "best" and
// "median" are over the runs. The figure holds everything the idle program
// does, so it bounds the loop's own share from above.
#include <benchmark/benchmark.h>

#include <thread>

#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/XML/ApplicationQ3Profile.h"
#include "ProgramRun.h"

namespace {

using namespace kalvero;

constexpr double kSettle = 3.0;
constexpr double kWindow = 10.0;

void runPolling(benchmark::State& state, FunctionTab tab) {
    bench::ProgramSession session;
    if (!session.ok()) {
        state.SkipWithError("kalvero-devsim did not start");
        return;
    }
    AppParam::functionTabSelect = tab;
    AppParam::KeyboardRefreshTiming = KeyRefreshTimig::Always;
    AppParam::KeyboardRefreshRate = 1000;
    ApplicationQ3Profile settings;
    if (settings.Save_CommonProfile() != AppError::NoError ||
        settings.save() != AppError::NoError) {
        state.SkipWithError("the settings could not be written");
        return;
    }
    bench::Figures figures;
    for (auto _ : state) {
        bench::ProgramProcess program;
        if (!program.waitFor([] { return bench::ProgramSession::connected(); }, 60)) {
            state.SkipWithError("the keyboard never connected");
            break;
        }
        program.waitFor([] { return false; }, kSettle);
        const double before = program.cpuSeconds();
        const auto start = bench::ProgramProcess::Clock::now();
        program.waitFor([] { return false; }, kWindow);
        const double wall =
            std::chrono::duration<double>(bench::ProgramProcess::Clock::now() - start).count();
        const double cpu = program.cpuSeconds() - before;
        state.SetIterationTime(wall);
        figures.values.push_back(100.0 * cpu / wall);
        if (program.terminate() != 0) {
            state.SkipWithError("the program did not end with status 0");
            break;
        }
    }
    state.counters["cpu_percent_best"] = figures.best();
    state.counters["cpu_percent_median"] = figures.median();
}

void BM_PollingNothingToRead(benchmark::State& state) {
    runPolling(state, FunctionTab::KeyMapping);
}
BENCHMARK(BM_PollingNothingToRead)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);

void BM_PollingDashboard(benchmark::State& state) {
    runPolling(state, FunctionTab::MyKalvero);
}
BENCHMARK(BM_PollingDashboard)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
