#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "devsim/FrameLog.h"

// Splits device commands at the two moments a simulated device's frame log
// records, so that the host's share of a command shows apart from the
// device's: from the host's start to the device taking the frame
// ("to_device_us"), the device's own time ("device_us") and from its answer
// to the host holding it ("from_device_us"). Means, and the host's share per
// command at the median and the 90th percentile, which a loaded machine
// disturbs less than the mean.
namespace kalvero::bench {

struct CommandTime {
    double sent = 0;      // platform::Clock seconds, as the frame log's
    double received = 0;  // the answer in the host's hands
};

inline double percentile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

// Commands of one frame and one answer each, in the order the log holds them.
inline void reportLegs(benchmark::State& state, const std::vector<CommandTime>& commands,
                       const std::vector<devsim::FrameLog::Record>& records) {
    double toDevice = 0;
    double device = 0;
    double fromDevice = 0;
    std::vector<double> host;
    std::size_t next = 0;
    for (const CommandTime& command : commands) {
        while (next + 1 < records.size() &&
               !(records[next].fromHost && !records[next + 1].fromHost)) {
            ++next;
        }
        if (next + 1 >= records.size()) {
            break;
        }
        const double taken = records[next].time;
        const double answered = records[next + 1].time;
        next += 2;
        toDevice += taken - command.sent;
        device += answered - taken;
        fromDevice += command.received - answered;
        host.push_back((taken - command.sent + command.received - answered) * 1e6);
    }
    const auto n = static_cast<double>(std::max<std::size_t>(host.size(), 1));
    state.counters["to_device_us"] = toDevice / n * 1e6;
    state.counters["device_us"] = device / n * 1e6;
    state.counters["from_device_us"] = fromDevice / n * 1e6;
    state.counters["host_us"] = (toDevice + fromDevice) / n * 1e6;
    state.counters["host_p50_us"] = percentile(host, 0.5);
    state.counters["host_p90_us"] = percentile(host, 0.9);
}

}  // namespace kalvero::bench
