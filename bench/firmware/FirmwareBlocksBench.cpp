// The block phase of a firmware update: 0xE1 and the 1,150 blocks of a
// 65,536-byte image to a simulated keyboard in its updater, served in this
// process, the keyboard answering at once or 1 ms late. "per_block_us" is the
// time per block (goals: under 1,200 us with 1 ms per block, under 200 us at
// once), "device_us_per_block" the device's own time for a block as its frame
// log shows (from taking the frame to its answer) and "host_us_per_block" the
// rest, the host's. The fixed waits of the update (reboot, restart) are not
// part of it.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "CommonSource/Device/KalveroKeyboard.h"
#include "bench/support/RealTimeMain.h"
#include "devsim/DeviceServer.h"
#include "devsim/Fault.h"
#include "devsim/FrameLog.h"
#include "devsim/InProcessLink.h"
#include "platform/core/Clock.h"
#include "platform/hid/HidBackend.h"
#include "platform/hid/SimHidBackend.h"

namespace {

using namespace kalvero;

constexpr std::int64_t kLocation = 0x01100000;
constexpr std::size_t kImage = 65536;
constexpr std::size_t kBlock = 57;

// The device's own time for the frames in `records`: from taking each frame
// to its answer.
double answeringTime(const std::vector<devsim::FrameLog::Record>& records) {
    double total = 0;
    double taken = 0;
    for (const auto& record : records) {
        if (record.fromHost) {
            taken = record.time;
        } else {
            total += record.time - taken;
        }
    }
    return total;
}

void BM_BlockPhase(benchmark::State& state) {
    const double latency = static_cast<double>(state.range(0)) * 1e-6;
    auto server = std::make_shared<devsim::DeviceServer>();
    std::string error;
    server->plug(
        *devsim::DeviceSpec::parseLine("keyboard-q3 Q4HA1E1102 0x01100000 usb 01.05", error),
        error);
    platform::HidBackend::setCurrent(
        std::make_shared<platform::SimHidBackend>(std::make_shared<devsim::InProcessLink>(server)));
    auto device = server->device(kLocation);
    KalveroKeyboard keyboard;
    keyboard.hidOpen(kLocation);
    keyboard.CMD_RebootForUpdate();
    keyboard.hidClose();
    const double end = platform::Clock::now() + 10;
    while (!server->device(kLocation) && platform::Clock::now() < end) {
        platform::Clock::sleep(0.01);
    }
    if (keyboard.hidOpen(kLocation) != AppError::NoError) {
        state.SkipWithError("the keyboard did not come back in its updater");
        return;
    }
    if (latency > 0) {
        device->addFault(devsim::Fault{devsim::FaultKind::LateReply, 1 << 30, latency, 0});
    }
    const std::vector<std::uint8_t> image(kImage, 0x5A);
    std::size_t blocks = 0;
    double elapsed = 0;
    double deviceTime = 0;
    for (auto _ : state) {
        device->frameLog().clear();
        const double start = platform::Clock::now();
        keyboard.CMD_StartUpdate(static_cast<std::int64_t>(kImage), 0);
        std::int64_t index = 0;
        for (std::size_t offset = 0; offset < kImage; offset += kBlock, ++index) {
            const std::size_t n = std::min(kBlock, kImage - offset);
            if (keyboard.CMD_SendFwData(index, std::span(image).subspan(offset, n)) !=
                AppError::NoError) {
                state.SkipWithError("a block was refused");
                return;
            }
            ++blocks;
        }
        elapsed += platform::Clock::now() - start;
        deviceTime += answeringTime(device->frameLog().records());
    }
    const double perBlock = 1e6 / static_cast<double>(std::max<std::size_t>(blocks, 1));
    state.counters["per_block_us"] = elapsed * perBlock;
    state.counters["device_us_per_block"] = deviceTime * perBlock;
    state.counters["host_us_per_block"] = (elapsed - deviceTime) * perBlock;
    keyboard.hidClose();
    platform::HidBackend::setCurrent(nullptr);
}
BENCHMARK(BM_BlockPhase)
    ->Arg(0)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    return kalvero::bench::runInRealTime(argc, argv);
}
