// The three programs side by side, from process start to the first paint of
// their window on kalvero-devsim serving its default devices (goal: each
// under 0.5 s): the hub with its device list, kalvero-q3 connected to the Q4
// (its picture included), kalvero-q2 connected to the mouse. The first paint
// is the first flush of the window's backing store, which Qt's painting log
// reports; that log adds its own writing to the figure, so it is an upper
// bound.
//
// Each run starts the program, waits for the flush, checks the device was
// connected by then, and quits it with SIGTERM (the settings it writes are
// read by the next start, as on a user's machine; the first start has none).
// "best_s" and "median_s" are over the runs; "cpu_s" is the median CPU time
// of the program's threads up to the first paint; "clean_quits" counts the
// runs that ended with status 0 (the quit is not what is measured here).
#include <benchmark/benchmark.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace {

using namespace kalvero;

constexpr std::int64_t kMouse = 0x01300000;

std::vector<std::string> defaultDevices() {
    std::vector<std::string> lines;
    std::ifstream file(KALVERO_DEFAULT_DEVICES);
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.front() != '#') {
            lines.push_back(line);
        }
    }
    return lines;
}

struct Program {
    const char* path;
    // Whether the window shows the device it is meant to, asked right after
    // the first paint.
    std::function<bool(const bench::ProgramSession&)> connected;
};

void runStart(benchmark::State& state, const Program& program) {
    bench::ProgramSession session(defaultDevices());
    if (!session.ok()) {
        state.SkipWithError("kalvero-devsim did not start");
        return;
    }
    bench::Figures seconds;
    bench::Figures cpu;
    int cleanQuits = 0;
    for (auto _ : state) {
        session.clearFrames(kMouse);
        bench::ProgramProcess run({"QT_LOGGING_RULES=qt.widgets.painting=true"}, program.path);
        const auto painted = run.waitForLine("Flushing top level", 60);
        if (!painted) {
            state.SkipWithError("the window never painted");
            break;
        }
        const double cpuSeconds = run.cpuSeconds();
        if (!program.connected(session)) {
            state.SkipWithError("the window painted before its device was connected");
            break;
        }
        const double elapsed = std::chrono::duration<double>(*painted - run.started).count();
        state.SetIterationTime(elapsed);
        seconds.values.push_back(elapsed);
        cpu.values.push_back(cpuSeconds);
        cleanQuits += run.terminate() == 0 ? 1 : 0;
    }
    state.counters["clean_quits"] = cleanQuits;
    state.counters["best_s"] = seconds.best();
    state.counters["median_s"] = seconds.median();
    state.counters["cpu_s"] = cpu.median();
}

void BM_HubStartToFirstPaint(benchmark::State& state) {
    runStart(state, {KALVERO_HUB_BIN, [](const bench::ProgramSession&) { return true; }});
}
BENCHMARK(BM_HubStartToFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

void BM_Q3StartToFirstPaint(benchmark::State& state) {
    runStart(state, {KALVERO_Q3_BIN, [](const bench::ProgramSession&) {
                         return bench::ProgramSession::connectedAny();
                     }});
}
BENCHMARK(BM_Q3StartToFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

void BM_Q2StartToFirstPaint(benchmark::State& state) {
    runStart(state, {KALVERO_Q2_BIN, [](const bench::ProgramSession& session) {
                         return session.frames(kMouse).value_or(0) > 0;
                     }});
}
BENCHMARK(BM_Q2StartToFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

}  // namespace

BENCHMARK_MAIN();
