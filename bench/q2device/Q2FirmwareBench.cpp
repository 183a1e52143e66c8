// The older firmware transfer without its restart waits: the announcement,
// 1,150 blocks and the end of a 65,536-byte image, to a simulated older
// keyboard in this process answering at once or after 1 ms.
//
// BM_Q2FirmwareBlocks: "run_s" is one transfer's time (goal: under 1.5 s at
// 1 ms latency); "device_us_per_block" the device's own time per frame as its
// frame log shows it; "host_us_per_block" what is left per block after the
// spacings the transfer armed and the device's time (bench/support/
// SpacedLimit.h; goal: at most 200 us).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/RealTimeMain.h"
#include "bench/support/SpacedLimit.h"
#include "devsim/DeviceServer.h"
#include "platform/core/Clock.h"
#include "platform/core/Pump.h"
#include "platform/hid/HidBackend.h"
#include "platform/hid/SimHidBackend.h"
#include "q2app/Device/FirmwareFile.h"
#include "q2app/Device/FirmwareTransfer.h"
#include "q2app/Device/KeyboardEntry.h"

namespace {

using namespace kalvero;

constexpr std::uint32_t kLocation = 0x01400000;
constexpr int kLatencyFaults = 1 << 30;

std::string image() {
    std::string bytes(q2::FirmwareFile::kMinimumImageSize, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i * 13);
    }
    bytes.replace(q2::FirmwareFile::kModelOffset, 8, "TX1234AB");
    return bytes;
}

void BM_Q2FirmwareBlocks(benchmark::State& state) {
    auto server = std::make_shared<devsim::DeviceServer>();
    std::string error;
    server->plug(*devsim::DeviceSpec::parseLine("keyboard-q2 TX1234AB 0x01400000 usb 12.10", error),
                 error);
    const double latency = static_cast<double>(state.range(0)) * 1e-6;
    if (latency > 0) {
        server->device(kLocation)->addFault(
            devsim::Fault{devsim::FaultKind::LateReply, kLatencyFaults, latency, 0});
    }
    auto link = std::make_shared<bench::WatchedLink>(server);
    platform::HidBackend::setCurrent(std::make_shared<platform::SimHidBackend>(link));
    auto keyboard = std::make_shared<q2::KeyboardEntry>();
    if (keyboard->hidOpen(kLocation) != AppError::NoError) {
        state.SkipWithError("the simulated keyboard does not open");
        platform::HidBackend::setCurrent(nullptr);
        return;
    }
    q2::FirmwareTransfer transfer(keyboard, [](const std::string&) {});
    const std::string firmware = image();
    const double blocks = 1150;
    double elapsed = 0;
    double limits = 0;
    double deviceTime = 0;
    bench::ArmedSpacings armed;
    for (auto _ : state) {
        // The keyboard restarts at the end of the transfer: its log is kept here.
        const auto simulated = server->device(kLocation);
        simulated->frameLog().clear();
        armed.watch(*link, *keyboard);
        const double start = platform::Clock::now();
        const q2::AppError result = transfer.executeUpdate(firmware);
        const double run = platform::Clock::now() - start;
        link->onFrame = nullptr;
        state.SetIterationTime(run);
        elapsed += run;
        const bench::Limit limit = bench::limitOf(start, armed, simulated->frameLog().records());
        limits += limit.spacing + limit.device;
        deviceTime += limit.device;
        if (result != q2::AppError::NoError) {
            state.SkipWithError("transfer failed");
            break;
        }
        // The keyboard restarts with the new firmware; the next run waits for it.
        keyboard->hidClose();
        for (int i = 0; i < 100 && !server->device(kLocation); ++i) {
            platform::pump(0.1);
        }
        if (keyboard->hidOpen(kLocation) != AppError::NoError) {
            state.SkipWithError("the keyboard did not return");
            break;
        }
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["run_s"] = elapsed / runs;
    state.counters["device_us_per_block"] = deviceTime / runs / blocks * 1e6;
    state.counters["host_us_per_block"] = (elapsed - limits) / runs / blocks * 1e6;
    keyboard->hidClose();
    platform::HidBackend::setCurrent(nullptr);
}

BENCHMARK(BM_Q2FirmwareBlocks)
    ->ArgName("latency_us")
    ->Arg(0)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return kalvero::bench::runInRealTime(argc, argv);
}
