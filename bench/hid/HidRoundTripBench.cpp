// One command round trip through the simulator backend: the host sends a
// read-ROM frame and takes the keyboard's reply from the device's queue, with
// the server in this process and over the Unix socket.

#include <benchmark/benchmark.h>

#include <memory>

#include "devsim/DeviceServer.h"
#include "devsim/InProcessLink.h"
#include "devsim/SocketServer.h"
#include "platform/core/TempFolder.h"
#include "platform/hid/HidManager.h"
#include "platform/hid/SimHidBackend.h"

namespace {

using namespace kalvero;

constexpr std::int64_t kLocation = 0x01100000;

std::shared_ptr<devsim::DeviceServer> makeServer() {
    auto server = std::make_shared<devsim::DeviceServer>();
    std::string error;
    server->plug(
        *devsim::DeviceSpec::parseLine("keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05", error),
        error);
    return server;
}

void roundTrips(benchmark::State& state, const std::shared_ptr<platform::HidBackend>& backend) {
    platform::HidManager manager(backend);
    manager.setDeviceMatching({platform::HidMatching{.locationID = kLocation}});
    auto device = manager.copyDevices().front();
    device->open(platform::HidOpenOption::Seize);
    std::vector<std::uint8_t> frame(64, 0);
    frame[0] = frame[1] = 0xAA;
    frame[2] = 0xC1;  // read ROM page 40
    frame[4] = 1;
    frame[5] = 40;
    for (auto _ : state) {
        device->setOutputReport(0, frame);
        auto reply = device->waitInputReport(1.0);
        if (!reply) {
            state.SkipWithError("no reply");
            break;
        }
        benchmark::DoNotOptimize(reply);
    }
    device->close();
}

void InProcess(benchmark::State& state) {
    auto server = makeServer();
    roundTrips(state, std::make_shared<platform::SimHidBackend>(
                          std::make_shared<devsim::InProcessLink>(server)));
}

void OverSocket(benchmark::State& state) {
    auto server = makeServer();
    platform::TempFolder folder;
    devsim::SocketServer socketServer(server);
    std::string error;
    const std::string path = folder.path() + "/devsim.sock";
    if (!socketServer.listen(path, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    roundTrips(state, std::make_shared<platform::SimHidBackend>(path));
}

BENCHMARK(InProcess)->Unit(benchmark::kMicrosecond);
BENCHMARK(OverSocket)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
