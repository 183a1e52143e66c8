// The host's cost of device commands above the device's own reply time,
// against a simulated keyboard served in this process, reached either
// directly (in process) or over the simulator's Unix socket, side by side.
//
// BM_ReadRomPage: one ROM page read through the whole transaction (lock wait,
// lock file, in-process lock, send, reply wait, checks), the keyboard answering
// at once or after 1 ms. "host_us" is the time per command minus the device's
// own reply time (goal: under 200 us, so a reply must end the wait when it
// arrives, not at the end of a 10 ms slice). "device_us" is the device's own
// time per command as its frame log shows it (the simulator's scheduling
// included).
//
// BM_LoadQ4: a full load of a Q4 (every page its features select), the
// keyboard answering after 1 ms; "load_per_device" is the load's time over the
// device's own time for its commands (goal: 1.2).
//
// BM_BareRoundTrip: the bare round trip through the HID layer, for comparison.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "CommonSource/Device/KalveroKeyboard.h"
#include "CommonSource/Device/KeyboardEntryQ3.h"
#include "devsim/DeviceServer.h"
#include "devsim/InProcessLink.h"
#include "devsim/SocketServer.h"
#include "platform/core/Clock.h"
#include "platform/core/TempFolder.h"
#include "platform/hid/HidBackend.h"
#include "platform/hid/HidManager.h"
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

void reportHostCost(benchmark::State& state, std::chrono::steady_clock::duration elapsed,
                    Bench& bench) {
    const double perCommand =
        std::chrono::duration<double>(elapsed).count() / static_cast<double>(state.iterations());
    const double device = deviceTime(*bench.server);
    state.counters["device_us"] = device * 1e6;
    state.counters["host_us"] = (perCommand - device) * 1e6;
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
    std::vector<double> commandTimes;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto commandStart = std::chrono::steady_clock::now();
        if (keyboard.CMD_ReadROM(40, page) != AppError::NoError) {
            state.SkipWithError("command failed");
            break;
        }
        commandTimes.push_back(std::chrono::duration<double, std::micro>(
                                   std::chrono::steady_clock::now() - commandStart)
                                   .count());
        benchmark::DoNotOptimize(page);
    }
    reportHostCost(state, std::chrono::steady_clock::now() - start, bench);
    // A reply that waits for the end of a wait slice shows here, not in the mean.
    if (!commandTimes.empty()) {
        std::sort(commandTimes.begin(), commandTimes.end());
        state.counters["p99_us"] = commandTimes[commandTimes.size() * 99 / 100];
        state.counters["max_us"] = commandTimes.back();
    }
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
        loads += seconds / (deviceTime(*bench.server) * commands);
    }
    state.counters["load_per_device"] = loads / static_cast<double>(state.iterations());
    keyboard.close(true);
}

void BM_BareRoundTrip(benchmark::State& state) {
    const double latency = static_cast<double>(state.range(0)) * 1e-6;
    Bench bench(latency, static_cast<Link>(state.range(1)));
    if (!bench.ready) {
        state.SkipWithError("the simulator's socket does not listen");
        return;
    }
    platform::HidManager manager;
    platform::HidMatching matching;
    matching.locationID = kLocation;
    manager.setDeviceMatching({matching});
    const auto device = manager.copyDevices().front();
    device->open(platform::HidOpenOption::Seize);
    std::vector<std::uint8_t> report(64, 0);
    report[0] = report[1] = 0xAA;
    report[2] = KalveroKeyboard::CMDC_ROM_READ;
    report[4] = 1;
    report[5] = 40;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        device->setOutputReport(0, report);
        if (!device->waitInputReport(1.0)) {
            state.SkipWithError("no reply");
            break;
        }
    }
    reportHostCost(state, std::chrono::steady_clock::now() - start, bench);
    device->close();
}

BENCHMARK(BM_ReadRomPage)
    ->ArgNames({"latency_us", "socket"})
    ->ArgsProduct({{0, 1000}, {kInProcess, kSocket}})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadQ4)
    ->ArgName("socket")
    ->Arg(kInProcess)
    ->Arg(kSocket)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRoundTrip)
    ->ArgNames({"latency_us", "socket"})
    ->ArgsProduct({{0, 1000}, {kInProcess, kSocket}})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Lock files go to a private folder, never the user's own.
    platform::TempFolder home;
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    unsetenv("KALVERO_TIME_SCALE");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
