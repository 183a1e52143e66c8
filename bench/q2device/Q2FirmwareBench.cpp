// The older firmware transfer without its restart waits: the announcement,
// 1,150 blocks and the end of a 65,536-byte image, to a simulated older
// keyboard in this process answering at once or after 1 ms.
//
// BM_Q2FirmwareBlocks: "run_s" is one transfer's time; "host_us_per_block"
// is what is left of it per block after the two spacings the transfer arms
// (60 ms each) and the device's own time (goal: run_s under 1.5 s at 1 ms
// latency, at most 200 us of host time per block).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "devsim/DeviceServer.h"
#include "devsim/InProcessLink.h"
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
constexpr double kArmedSpacings = 2 * 0.060;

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
    platform::HidBackend::setCurrent(
        std::make_shared<platform::SimHidBackend>(std::make_shared<devsim::InProcessLink>(server)));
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
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const q2::AppError result = transfer.executeUpdate(firmware);
        const double run =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(run);
        elapsed += run;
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
    const double frames = blocks + 2;
    state.counters["run_s"] = elapsed / runs;
    state.counters["host_us_per_block"] =
        (elapsed / runs - kArmedSpacings - frames * latency) / blocks * 1e6;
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

BENCHMARK_MAIN();
