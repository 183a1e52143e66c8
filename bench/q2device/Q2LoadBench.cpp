// A whole connection of an older device as the main window makes it:
// loadProfile, open and loadDeviceParam, against simulated devices answering
// after 1 ms.
//
// BM_Q2KeyboardFullLoad: an older keyboard with APC and indicator LEDs.
// BM_Q2MouseFullLoad: a mouse of newer firmware with four macros.
// BM_Q2MouseProfileApply: all four parts of a newer profile (both surfaces,
// four macros) applied to that mouse.
// "limit_s" is 60 ms for every command spacing the load arms (frames that
// went out 60 ms or more after the one before) plus 1 ms per reply;
// "per_limit" is the load's time over it (goal: at most 1.05).
// "per_device_limit" counts each reply at the time the simulated device
// really took (its scheduling adds a little to the 1 ms), so it shows the
// host's own share.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "devsim/DeviceServer.h"
#include "devsim/InProcessLink.h"
#include "platform/core/TempFolder.h"
#include "platform/hid/HidBackend.h"
#include "platform/hid/SimHidBackend.h"
#include "q2app/Device/KeyboardEntry.h"
#include "q2app/Device/MouseEntry.h"
#include "q2app/Utility/AppParam.h"
#include "q2app/XML/UserMProfile.h"
#include "resources/definitions/ResourcePacker.h"

namespace {

using namespace kalvero;

constexpr int kLatencyFaults = 1 << 30;
constexpr double kLatency = 1e-3;

std::string definition(const std::string& root, const std::string& model,
                       const std::string& product, const std::string& extra) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + root + "><Type>" + root +
           "</Type><Name>" + model + "</Name><ProfileExt>" + model +
           "</ProfileExt><ProfileVersion>Def_1_2_0</ProfileVersion><VendorID>4B56</VendorID>"
           "<ProductID>" +
           product + "</ProductID><ModelNumber>" + model + "</ModelNumber>" + extra + "</" + root +
           ">\n";
}

// One simulated device answering after 1 ms, and its definition archive.
struct Rig {
    std::shared_ptr<devsim::DeviceServer> server = std::make_shared<devsim::DeviceServer>();
    platform::TempFolder folder;
    std::string path;
    std::int64_t location = 0;

    Rig(const std::string& line, const std::string& file, const std::string& xml) {
        std::string error;
        const auto spec = devsim::DeviceSpec::parseLine(line, error);
        server->plug(*spec, error);
        location = spec->location;
        server->device(location)->addFault(
            devsim::Fault{devsim::FaultKind::LateReply, kLatencyFaults, kLatency, 0});
        path = folder.path() + "/" + file;
        resgen::ResourcePacker::pack(path, {{"Profile.xml", xml}}, {});
        platform::HidBackend::setCurrent(std::make_shared<platform::SimHidBackend>(
            std::make_shared<devsim::InProcessLink>(server)));
    }
    ~Rig() { platform::HidBackend::setCurrent(nullptr); }

    struct Limits {
        double nominal = 0;  // 1 ms per reply
        double device = 0;   // each reply at the time the device took
    };
    Limits limit() const {
        Limits limits;
        double last = -1;
        for (const auto& record : server->device(location)->frameLog().records()) {
            if (!record.fromHost) {
                limits.nominal += kLatency;
                limits.device += record.time - last;
                continue;
            }
            if (last >= 0 && record.time - last >= 0.06) {
                limits.nominal += 0.06;
                limits.device += 0.06;
            }
            last = record.time;
        }
        return limits;
    }
};

// Each run's time over the limits of the frames it exchanged, averaged into
// the bench's counters.
class LimitRatios {
  public:
    void add(const Rig& rig, std::chrono::steady_clock::time_point start) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        limit_ = rig.limit();
        ratio_ += seconds / limit_.nominal;
        deviceRatio_ += seconds / limit_.device;
    }
    void report(benchmark::State& state) const {
        const auto runs = static_cast<double>(state.iterations());
        state.counters["limit_s"] = limit_.nominal;
        state.counters["per_limit"] = ratio_ / runs;
        state.counters["per_device_limit"] = deviceRatio_ / runs;
    }

  private:
    Rig::Limits limit_;
    double ratio_ = 0;
    double deviceRatio_ = 0;
};

template <typename Entry>
void runLoad(benchmark::State& state, Rig& rig) {
    LimitRatios ratios;
    for (auto _ : state) {
        rig.server->device(rig.location)->frameLog().clear();
        Entry entry;
        const auto start = std::chrono::steady_clock::now();
        if (entry.loadProfile(rig.path) != AppError::NoError ||
            entry.open(rig.location) != AppError::NoError ||
            entry.loadDeviceParam() != AppError::NoError) {
            state.SkipWithError("the load failed");
            break;
        }
        ratios.add(rig, start);
        entry.close(false);
    }
    ratios.report(state);
}

void BM_Q2KeyboardFullLoad(benchmark::State& state) {
    std::string keys;
    for (int code = 0; code < 100; ++code) {
        keys += "<KeytopEntry><Type>Button</Type><Code>" + std::to_string(code) +
                "</Code><Keytop>0,0,10,10</Keytop><KeyFrame>0,0,10,10</KeyFrame></KeytopEntry>";
    }
    Rig rig(
        "keyboard-q2 TX1234AB 0x01400000 usb 12.10", "tx.key",
        definition("KeyboardProfile", "TX1234AB", "0250",
                   "<APC>Enable</APC><IndicatorLedSettings>Enable</IndicatorLedSettings>" + keys));
    q2::AppParam::mainFrame = platform::Rect{{0, 0}, {1000, 400}};
    runLoad<q2::KeyboardEntry>(state, rig);
}

void BM_Q2MouseFullLoad(benchmark::State& state) {
    Rig rig("mouse KM10A14B 0x01300000 usb 10.14", "km.mou",
            definition("MouseProfile", "KM10A14B", "0201",
                       "<ButtonEntry><Name>Button1</Name><Code>0</Code><Margin>1,2,3,4</Margin>"
                       "</ButtonEntry>"));
    runLoad<q2::MouseEntry>(state, rig);
}

void BM_Q2MouseProfileApply(benchmark::State& state) {
    std::string buttons;
    for (int code = 0; code < 6; ++code) {
        buttons += "<ButtonEntry><Name>Button" + std::to_string(code + 1) + "</Name><Code>" +
                   std::to_string(code) + "</Code><Margin>1,2,3,4</Margin></ButtonEntry>";
    }
    Rig rig("mouse KM10A14B 0x01300000 usb 10.14", "km.mou",
            definition("MouseProfile", "KM10A14B", "0201", buttons));
    q2::MouseEntry mouse;
    if (mouse.loadProfile(rig.path) != AppError::NoError ||
        mouse.open(rig.location) != AppError::NoError ||
        mouse.loadDeviceParam() != AppError::NoError) {
        state.SkipWithError("the mouse did not connect");
        return;
    }
    q2::UserMProfileFile profile = q2::UserMProfile::takeProfile(mouse);
    profile.buttonList[5].data = q2::ButtonAssignCode::Macro_CustomKey;
    const std::map<MProfileEntry, bool> all{{MProfileEntry::Button, true},
                                            {MProfileEntry::LED, true},
                                            {MProfileEntry::SensorDPI, true},
                                            {MProfileEntry::SensorLoD, true}};
    LimitRatios ratios;
    for (auto _ : state) {
        // The previous apply ends with a command spacing armed; a user's apply
        // comes long after it, so it is not counted against this one.
        state.PauseTiming();
        mouse.Wait().Wait();
        rig.server->device(rig.location)->frameLog().clear();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (q2::UserMProfile::Apply(mouse, profile, all) != q2::AppError::NoError) {
            state.SkipWithError("the apply failed");
            break;
        }
        ratios.add(rig, start);
    }
    mouse.close(false);
    ratios.report(state);
}

BENCHMARK(BM_Q2KeyboardFullLoad)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Q2MouseFullLoad)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Q2MouseProfileApply)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
