// The hub's device list against simulated devices served in this process.
//
// BM_CountCheck: the 2 s timer's check with 8 devices present (one listing
// and the comparison of which devices are present; goal under 2 ms).
// BM_RebuildCached: a rebuild whose every name and hardware number is known
// (goal under 5 ms).
// BM_RebuildUncached: a rebuild of 4 keyboards that reads each one, the
// keyboards answering at once; "per_keyboard" is the time per keyboard (goal
// under 0.07 s, the 0.06 s command spacing included).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <memory>
#include <string>
#include <vector>

#include "devsim/DeviceServer.h"
#include "devsim/InProcessLink.h"
#include "hub/HubDeviceList.h"
#include "platform/hid/HidBackend.h"
#include "platform/hid/SimHidBackend.h"

namespace {

using namespace kalvero;

struct Devices {
    std::shared_ptr<devsim::DeviceServer> server = std::make_shared<devsim::DeviceServer>();
    hub::HubDeviceList list;

    explicit Devices(const std::vector<std::string>& lines) {
        std::string error;
        for (const auto& line : lines) {
            server->plug(*devsim::DeviceSpec::parseLine(line, error), error);
        }
        platform::HidBackend::setCurrent(std::make_shared<platform::SimHidBackend>(
            std::make_shared<devsim::InProcessLink>(server)));
        list.initKeyboardEnum();
    }
    ~Devices() {
        list.keyEnum->endPolling();
        platform::HidBackend::setCurrent(nullptr);
    }
};

std::vector<std::string> keyboards(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        lines.push_back("keyboard-q3 Q4HA1E1102 0x011" + std::to_string(i) + "0000 usb 01.05");
    }
    return lines;
}

void BM_CountCheck(benchmark::State& state) {
    std::vector<std::string> lines = keyboards(6);
    lines.push_back("keyboard-q3 Q3SB1A1002 0x01200000 usb 01.02");
    lines.push_back("mouse KM1A 0x01300000 usb 01.10");
    Devices devices(lines);
    devices.list.currentDevicePathList = devices.list.presentDevices();
    for (auto _ : state) {
        const auto present = devices.list.presentDevices();
        benchmark::DoNotOptimize(
            hub::HubDeviceList::signatureOf(present) ==
            hub::HubDeviceList::signatureOf(devices.list.currentDevicePathList));
    }
}
BENCHMARK(BM_CountCheck)->Unit(benchmark::kMillisecond);

void BM_RebuildCached(benchmark::State& state) {
    Devices devices(keyboards(4));
    devices.list.updateDeviceList(devices.list.deviceList);
    for (auto _ : state) {
        benchmark::DoNotOptimize(devices.list.updateDeviceList(devices.list.deviceList));
    }
}
BENCHMARK(BM_RebuildCached)->Unit(benchmark::kMillisecond);

void BM_RebuildUncached(benchmark::State& state) {
    Devices devices(keyboards(4));
    for (auto _ : state) {
        devices.list.rerirezDeviceList.clear();
        devices.list.updateDeviceList(devices.list.deviceList);
    }
    state.counters["per_keyboard"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 4,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RebuildUncached)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
