// The host's cost of device commands above the device's own reply time,
// against a simulated keyboard served in this process, reached either
// directly (in process) or over the simulator's Unix socket, side by side.
//
// BM_ReadRomPage: one ROM page read through the whole transaction (lock wait,
// lock file, in-process lock, send, reply wait, checks), the keyboard answering
// at once or after 1 ms, split at the device's frame log (bench/support/
// CommandLegs.h). "host_us" is the host's share per command (goal over the
// socket, measured on a quiet machine: under 200 us), "host_p50_us" and
// "host_p90_us" its spread; "device_us" is the device's own time (the
// simulator's scheduling included). "max_us" shows a reply that waited for
// the end of a wait slice.
//
// BM_LoadQ4: a full load of a Q4 (every page its features select), the
// keyboard answering after 1 ms; "load_per_device" is the load's time over the
// device's own time for its commands (goal: 1.2), "host_us_per_command" the
// rest per command.
//
// The bare round trip through the HID layer is bench_hid_roundtrip.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "CommonSource/Device/KalveroKeyboard.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "bench/support/CommandLegs.h"
#include "bench/support/RealTimeMain.h"
#include "devsim/DeviceServer.h"
#include "devsim/InProcessLink.h"
#include "devsim/SocketServer.h"
#include "platform/core/Clock.h"
#include "platform/core/TempFolder.h"
#include "platform/hid/HidBackend.h"
#include "platform/hid/SimHidBackend.h"

namespace {

using namespace kalvero;

constexpr std::int64_t kLocation = 0x01100000;
constexpr int kLatencyFaults = 1 << 30;

enum Link { kInProcess = 0, kSocket = 1 };

// A keyboard in a server of this process, answering after `latency` seconds,
// reached in process or over a Unix socket.
struct Bench {
    std::shared_ptr<devsim::DeviceServer> server = std::make_shared<devsim::DeviceServer>();
    platform::TempFolder folder;
    devsim::SocketServer socketServer{server};
    bool ready = true;

    Bench(double latency, Link link) {
        std::string error;
        server->plug(
            *devsim::DeviceSpec::parseLine("keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05", error),
            error);
        if (latency > 0) {
            server->device(kLocation)->addFault(
                devsim::Fault{devsim::FaultKind::LateReply, kLatencyFaults, latency, 0});
        }
        if (link == kSocket) {
            const std::string path = folder.path() + "/devsim.sock";
            ready = socketServer.listen(path, error);
            platform::HidBackend::setCurrent(std::make_shared<platform::SimHidBackend>(path));
        } else {
            platform::HidBackend::setCurrent(std::make_shared<platform::SimHidBackend>(
                std::make_shared<devsim::InProcessLink>(server)));
        }
    }
    ~Bench() { platform::HidBackend::setCurrent(nullptr); }
};

// The device's own time per command, as its frame log shows it: from taking
// the frame to sending the answer (the simulator's scheduling included).
double deviceTime(devsim::DeviceServer& server) {
    double total = 0;
    int answered = 0;
    double sent = 0;
    for (const auto& record : server.device(kLocation)->frameLog().records()) {
        if (record.fromHost) {
            sent = record.time;
        } else {
            total += record.time - sent;
            ++answered;
        }
    }
    return answered > 0 ? total / answered : 0;
}

void BM_ReadRomPage(benchmark::State& state) {
    const double latency = static_cast<double>(state.range(0)) * 1e-6;
    Bench bench(latency, static_cast<Link>(state.range(1)));
    if (!bench.ready) {
        state.SkipWithError("the simulator's socket does not listen");
        return;
    }
    KalveroKeyboard keyboard;
    if (keyboard.hidOpen(kLocation) != AppError::NoError) {
        state.SkipWithError("the simulated keyboard does not open");
        return;
    }
    HidDevice::Data page;
    std::vector<bench::CommandTime> commands;
    double longest = 0;
    bench.server->device(kLocation)->frameLog().clear();
    for (auto _ : state) {
        bench::CommandTime command;
        command.sent = platform::Clock::now();
        if (keyboard.CMD_ReadROM(40, page) != AppError::NoError) {
            state.SkipWithError("command failed");
            break;
        }
        command.received = platform::Clock::now();
        longest = std::max(longest, command.received - command.sent);
        commands.push_back(command);
        benchmark::DoNotOptimize(page);
    }
    bench::reportLegs(state, commands, bench.server->device(kLocation)->frameLog().records());
    state.counters["max_us"] = longest * 1e6;
    keyboard.hidClose();
}

void BM_LoadQ4(benchmark::State& state) {
    Bench bench(1e-3, static_cast<Link>(state.range(0)));
    if (!bench.ready) {
        state.SkipWithError("the simulator's socket does not listen");
        return;
    }
    KeyboardEntryQ3 keyboard;
    if (keyboard.open(kLocation) != AppError::NoError) {
        state.SkipWithError("the simulated keyboard does not open");
        return;
    }
    double loads = 0;
    double hostPerCommand = 0;
    for (auto _ : state) {
        bench.server->device(kLocation)->frameLog().clear();
        const auto start = std::chrono::steady_clock::now();
        if (keyboard.loadDeviceParam() != AppError::NoError) {
            state.SkipWithError("load failed");
            break;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const auto records = bench.server->device(kLocation)->frameLog().records();
        const double commands = static_cast<double>(std::count_if(
            records.begin(), records.end(), [](const auto& r) { return r.fromHost; }));
        const double device = deviceTime(*bench.server) * commands;
        loads += seconds / device;
        hostPerCommand += (seconds - device) / commands;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["load_per_device"] = loads / runs;
    state.counters["host_us_per_command"] = hostPerCommand / runs * 1e6;
    keyboard.close(true);
}

// The frame log keeps its newest 16,384 frames: two per command.
BENCHMARK(BM_ReadRomPage)
    ->ArgNames({"latency_us", "socket"})
    ->ArgsProduct({{0, 1000}, {kInProcess, kSocket}})
    ->Iterations(2000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadQ4)
    ->ArgName("socket")
    ->Arg(kInProcess)
    ->Arg(kSocket)
    ->Iterations(10)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Lock files go to a private folder, never the user's own.
    platform::TempFolder home;
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    return kalvero::bench::runInRealTime(argc, argv);
}
