// The host's cost of the older keyboard's three-packet commands above the
// device's own reply time, against a simulated older keyboard served in this
// process, answering at once or after 1 ms.
//
// BM_Q2PerKeyWrite: 0x21, three frames, one reply each.
// BM_Q2PerKeyRead: 0x22, one frame, three replies.
// "device_us" is the device's own time per command as its frame log shows it
// (from each frame to its last reply, the simulator's scheduling included);
// "host_us_per_packet" is the rest of the command's time over its packets
// (goal: at most 200 us, a three-packet write under 3.6 ms at 1 ms latency).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "devsim/DeviceServer.h"
#include "devsim/InProcessLink.h"
#include "platform/hid/HidBackend.h"
#include "platform/hid/SimHidBackend.h"
#include "q2app/Device/KalveroKeyboard.h"

namespace {

using namespace kalvero;

constexpr std::uint32_t kLocation = 0x01400000;
constexpr int kLatencyFaults = 1 << 30;

// An older keyboard in a server of this process, answering after `latency` seconds.
struct Bench {
    std::shared_ptr<devsim::DeviceServer> server = std::make_shared<devsim::DeviceServer>();

    explicit Bench(double latency) {
        std::string error;
        server->plug(
            *devsim::DeviceSpec::parseLine("keyboard-q2 TX1234AB 0x01400000 usb 12.10", error),
            error);
        if (latency > 0) {
            server->device(kLocation)->addFault(
                devsim::Fault{devsim::FaultKind::LateReply, kLatencyFaults, latency, 0});
        }
        platform::HidBackend::setCurrent(std::make_shared<platform::SimHidBackend>(
            std::make_shared<devsim::InProcessLink>(server)));
    }
    ~Bench() { platform::HidBackend::setCurrent(nullptr); }

    // The device's own time over all frames: from each frame to its last reply.
    double deviceTime() const {
        double total = 0;
        double sent = 0;
        double answered = 0;
        for (const auto& record : server->device(kLocation)->frameLog().records()) {
            if (record.fromHost) {
                total += answered - sent;
                sent = answered = record.time;
            } else {
                answered = record.time;
            }
        }
        return total + (answered - sent);
    }
};

template <typename Command>
void runPackets(benchmark::State& state, int packets, Command command) {
    Bench bench(static_cast<double>(state.range(0)) * 1e-6);
    q2::KalveroKeyboard keyboard;
    if (keyboard.hidOpen(kLocation) != AppError::NoError) {
        state.SkipWithError("the simulated keyboard does not open");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (command(keyboard) != q2::AppError::NoError) {
            state.SkipWithError("command failed");
            break;
        }
    }
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double commands = static_cast<double>(state.iterations());
    const double device = bench.deviceTime() / commands;
    state.counters["device_us"] = device * 1e6;
    state.counters["host_us_per_packet"] = (elapsed / commands - device) / packets * 1e6;
    state.counters["command_ms"] = elapsed / commands * 1e3;
    keyboard.hidClose();
}

void BM_Q2PerKeyWrite(benchmark::State& state) {
    const std::vector<q2::ApcLevel> levels(128, q2::ApcLevel::Middle);
    runPackets(state, 3, [&](q2::KalveroKeyboard& keyboard) {
        return keyboard.CMD_SetOnPos_Indi(levels, true);
    });
}

void BM_Q2PerKeyRead(benchmark::State& state) {
    std::vector<q2::ApcLevel> levels;
    runPackets(state, 3, [&](q2::KalveroKeyboard& keyboard) {
        const auto result = keyboard.CMD_GetOnPos(levels);
        benchmark::DoNotOptimize(levels);
        return result;
    });
}

BENCHMARK(BM_Q2PerKeyWrite)->ArgName("latency_us")->Arg(0)->Arg(1000)->UseRealTime();
BENCHMARK(BM_Q2PerKeyRead)->ArgName("latency_us")->Arg(0)->Arg(1000)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
