// kalvero-q2's sensor and LED tabs re-read the mouse every second while they
// show. Each case starts the program on kalvero-devsim with the tab saved in
// its settings and the mouse connected.
//
// BM_MouseTabHourOfPolls/sensor, /led: one hour of polls in simulated time
// (KALVERO_TIME_SCALE 0.01: 36 s of wall time). Every simulated minute the
// program's CPU time, its resident memory and the settings reads the mouse
// got (one request and one reply each, from the simulator's frame log) are
// sampled. "cpu_ms_per_poll_first" and "_last" are the CPU time per read in
// the first and the last ten minutes, "rss_mb_first" and "_last" the mean
// resident memory there; "cpu_growth" and "rss_growth" are last over first
// (goal: both within 1.05, the re-read costs the same after an hour);
// "polls_per_minute_last" shows the re-read kept its pace (60).
//
// BM_SensorTabIdle: real time; after the start settles, 10 s of wall time
// with nothing but the re-read going on. "cpu_percent" is the process's CPU
// time over that window as a share of one core (goal: under 1 %).
#include <benchmark/benchmark.h>

#include <numeric>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "q2app/Utility/AppParam.h"
#include "q2app/XML/ApplicationProfile.h"

namespace {

using namespace kalvero;

constexpr std::int64_t kMouse = 0x01300000;
const std::string kMouseLine = "mouse KM10A14B 0x01300000 usb 10.14 product=0x0203";
constexpr double kScale = 0.01;
constexpr int kMinutes = 60;
constexpr int kWindowMinutes = 10;
// One settings read: the request and its one reply.
constexpr double kFramesPerRead = 2;

// Saves the settings that open the program on `tab`; false when they cannot be written.
bool saveTab(q2::FunctionTab tab) {
    q2::AppParam::functionTabSelect = tab;
    return q2::ApplicationProfile::save() == q2::AppError::NoError;
}

// Waits until the program has read the mouse, the sign that the tab polls.
bool waitForPolls(bench::ProgramProcess& program, const bench::ProgramSession& session) {
    return program.waitFor([&] { return session.frames(kMouse).value_or(0) > 0; }, 60);
}

struct Minute {
    double cpu = 0;
    double rss = 0;
    double reads = 0;
};

double mean(const std::vector<double>& values) {
    return values.empty() ? 0
                          : std::accumulate(values.begin(), values.end(), 0.0) /
                                static_cast<double>(values.size());
}

void BM_MouseTabHourOfPolls(benchmark::State& state) {
    const bool sensor = state.range(0) == 0;
    state.SetLabel(sensor ? "sensor" : "led");
    bench::ProgramSession session({kMouseLine});
    if (!session.ok() ||
        !saveTab(sensor ? q2::FunctionTab::MSensorSetting : q2::FunctionTab::MLedSetting)) {
        state.SkipWithError("kalvero-devsim or the settings did not start");
        return;
    }
    for (auto _ : state) {
        bench::ProgramProcess program({"KALVERO_TIME_SCALE=" + std::to_string(kScale)},
                                      KALVERO_Q2_BIN);
        if (!waitForPolls(program, session)) {
            state.SkipWithError("the mouse was never read");
            break;
        }
        std::vector<Minute> minutes;
        session.clearFrames(kMouse);
        double cpuBefore = program.cpuSeconds();
        const auto start = bench::ProgramProcess::Clock::now();
        for (int minute = 1; minute <= kMinutes; ++minute) {
            const auto end = start + std::chrono::duration<double>(60.0 * kScale * minute);
            program.waitFor([&] { return bench::ProgramProcess::Clock::now() >= end; }, 60);
            const double cpu = program.cpuSeconds();
            const double frames = static_cast<double>(session.frames(kMouse).value_or(0));
            session.clearFrames(kMouse);
            minutes.push_back(
                {cpu - cpuBefore, program.residentMegabytes(), frames / kFramesPerRead});
            cpuBefore = cpu;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(bench::ProgramProcess::Clock::now() - start).count());
        const auto window = [&minutes](std::size_t first) {
            double cpu = 0;
            double reads = 0;
            std::vector<double> rss;
            for (std::size_t i = first; i < first + kWindowMinutes; ++i) {
                cpu += minutes[i].cpu;
                reads += minutes[i].reads;
                rss.push_back(minutes[i].rss);
            }
            return std::tuple(reads > 0 ? 1000.0 * cpu / reads : 0.0, mean(rss), reads);
        };
        const auto [cpuFirst, rssFirst, readsFirst] = window(0);
        const auto [cpuLast, rssLast, readsLast] = window(kMinutes - kWindowMinutes);
        state.counters["cpu_ms_per_poll_first"] = cpuFirst;
        state.counters["cpu_ms_per_poll_last"] = cpuLast;
        state.counters["cpu_growth"] = cpuFirst > 0 ? cpuLast / cpuFirst : 0;
        state.counters["rss_mb_first"] = rssFirst;
        state.counters["rss_mb_last"] = rssLast;
        state.counters["rss_growth"] = rssFirst > 0 ? rssLast / rssFirst : 0;
        state.counters["polls_per_minute_first"] = readsFirst / kWindowMinutes;
        state.counters["polls_per_minute_last"] = readsLast / kWindowMinutes;
        if (program.terminate() != 0) {
            state.SkipWithError("the program did not end with status 0");
            break;
        }
    }
}
BENCHMARK(BM_MouseTabHourOfPolls)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

constexpr double kSettle = 3.0;
constexpr double kIdleWindow = 10.0;

void BM_SensorTabIdle(benchmark::State& state) {
    bench::ProgramSession session({kMouseLine});
    if (!session.ok() || !saveTab(q2::FunctionTab::MSensorSetting)) {
        state.SkipWithError("kalvero-devsim or the settings did not start");
        return;
    }
    bench::Figures figures;
    for (auto _ : state) {
        bench::ProgramProcess program({}, KALVERO_Q2_BIN);
        if (!waitForPolls(program, session)) {
            state.SkipWithError("the mouse was never read");
            break;
        }
        program.waitFor([] { return false; }, kSettle);
        const double before = program.cpuSeconds();
        const auto start = bench::ProgramProcess::Clock::now();
        program.waitFor([] { return false; }, kIdleWindow);
        const double wall =
            std::chrono::duration<double>(bench::ProgramProcess::Clock::now() - start).count();
        state.SetIterationTime(wall);
        figures.values.push_back(100.0 * (program.cpuSeconds() - before) / wall);
        if (program.terminate() != 0) {
            state.SkipWithError("the program did not end with status 0");
            break;
        }
    }
    state.counters["cpu_percent_best"] = figures.best();
    state.counters["cpu_percent_median"] = figures.median();
}
BENCHMARK(BM_SensorTabIdle)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
