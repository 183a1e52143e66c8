// One command round trip through the simulator backend: the host sends a
// read-ROM frame and takes the keyboard's reply from the device's queue, with
// the server in this process and over the Unix socket side by side, the
// keyboard answering at once or after 1 ms.
//
// Each round trip is split at the device's frame log (bench/support/
// CommandLegs.h): "host_us" is the host's share, the device's own time apart.
// Over the socket a waiting thread reads its answer itself; what is left over
// the in-process path is the server's own wake-up for the frame
// ("to_device_us") and the line traffic.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/CommandLegs.h"
#include "bench/support/RealTimeMain.h"
#include "devsim/DeviceServer.h"
#include "devsim/InProcessLink.h"
#include "devsim/SocketServer.h"
#include "platform/core/Clock.h"
#include "platform/core/TempFolder.h"
#include "platform/hid/HidManager.h"
#include "platform/hid/SimHidBackend.h"

namespace {

using namespace kalvero;

constexpr std::int64_t kLocation = 0x01100000;
constexpr int kLatencyFaults = 1 << 30;
// The frame log keeps its newest 16,384 frames: two per round trip.
constexpr int kRoundTrips = 4000;

enum Link { kInProcess = 0, kSocket = 1 };

void BM_RoundTrip(benchmark::State& state) {
    auto server = std::make_shared<devsim::DeviceServer>();
    std::string error;
    server->plug(
        *devsim::DeviceSpec::parseLine("keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05", error),
        error);
    const double latency = static_cast<double>(state.range(0)) * 1e-6;
    if (latency > 0) {
        server->device(kLocation)->addFault(
            devsim::Fault{devsim::FaultKind::LateReply, kLatencyFaults, latency, 0});
    }
    platform::TempFolder folder;
    devsim::SocketServer socketServer(server);
    std::shared_ptr<platform::HidBackend> backend;
    if (state.range(1) == kSocket) {
        const std::string path = folder.path() + "/devsim.sock";
        if (!socketServer.listen(path, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        backend = std::make_shared<platform::SimHidBackend>(path);
    } else {
        backend = std::make_shared<platform::SimHidBackend>(
            std::make_shared<devsim::InProcessLink>(server));
    }
    platform::HidManager manager(backend);
    manager.setDeviceMatching({platform::HidMatching{.locationID = kLocation}});
    auto device = manager.copyDevices().front();
    device->open(platform::HidOpenOption::Seize);
    std::vector<std::uint8_t> frame(64, 0);
    frame[0] = frame[1] = 0xAA;
    frame[2] = 0xC1;  // read ROM page 40
    frame[4] = 1;
    frame[5] = 40;
    server->device(kLocation)->frameLog().clear();
    std::vector<bench::CommandTime> legs;
    legs.reserve(kRoundTrips);
    for (auto _ : state) {
        bench::CommandTime leg;
        leg.sent = platform::Clock::now();
        device->setOutputReport(0, frame);
        auto reply = device->waitInputReport(1.0);
        leg.received = platform::Clock::now();
        if (!reply) {
            state.SkipWithError("no reply");
            break;
        }
        legs.push_back(leg);
        benchmark::DoNotOptimize(reply);
    }
    bench::reportLegs(state, legs, server->device(kLocation)->frameLog().records());
    device->close();
}

BENCHMARK(BM_RoundTrip)
    ->ArgNames({"latency_us", "socket"})
    ->ArgsProduct({{0, 1000}, {kInProcess, kSocket}})
    ->Iterations(kRoundTrips)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return kalvero::bench::runInRealTime(argc, argv);
}
