#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace kalvero::bench {

// Runs the benchmarks of a device bench in real time: a time scale left in
// the environment (the tests' own) would stretch the devices' delays and the
// programs' waits alike. Before anything has read the clock.
inline int runInRealTime(int argc, char** argv) {
    unsetenv("KALVERO_TIME_SCALE");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace kalvero::bench
