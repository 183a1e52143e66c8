// A whole connection of an older device as the main window makes it:
// loadProfile, open and loadDeviceParam, against simulated devices answering
// after 1 ms.
//
// BM_Q2KeyboardFullLoad: an older keyboard with APC and indicator LEDs.
// BM_Q2MouseFullLoad: a mouse of newer firmware with four macros.
// BM_Q2MouseProfileApply: all four parts of a newer profile (both surfaces,
// four macros) applied to that mouse.
//
// "limit_s" is what the load could take with a host that costs nothing: the
// spacings the code armed before its commands (read from the entry as each
// frame goes out: a spacing armed since the frame before) plus the device's
// own time for each frame, from taking it to its last answer, as its frame
// log shows. "per_limit" is the load's time over it (goal: at most 1.05);
// "spacings" counts the spaced frames, "host_ms" is the rest of the time.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/RealTimeMain.h"
#include "bench/support/SpacedLimit.h"
#include "devsim/DeviceServer.h"
#include "platform/core/Clock.h"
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
using bench::ArmedSpacings;
using bench::Limit;
using bench::limitOf;
using bench::WatchedLink;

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
    std::shared_ptr<WatchedLink> link = std::make_shared<WatchedLink>(server);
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
        platform::HidBackend::setCurrent(std::make_shared<platform::SimHidBackend>(link));
    }
    ~Rig() { platform::HidBackend::setCurrent(nullptr); }

    std::vector<devsim::FrameLog::Record> frames() const {
        return server->device(location)->frameLog().records();
    }
    void clearFrames() { server->device(location)->frameLog().clear(); }
};

// Each run's time over its limit, averaged into the bench's counters.
class LimitRatios {
  public:
    void add(double start, const ArmedSpacings& armed, const Rig& rig) {
        const double seconds = platform::Clock::now() - start;
        limit_ = limitOf(start, armed, rig.frames());
        const double limit = limit_.spacing + limit_.device;
        ratio_ += seconds / limit;
        host_ += seconds - limit;
    }
    void report(benchmark::State& state) const {
        const auto runs = static_cast<double>(state.iterations());
        state.counters["limit_s"] = limit_.spacing + limit_.device;
        state.counters["spacings"] = limit_.spaced;
        state.counters["per_limit"] = ratio_ / runs;
        state.counters["host_ms"] = host_ / runs * 1e3;
    }

  private:
    Limit limit_;
    double ratio_ = 0;
    double host_ = 0;
};

template <typename Entry>
void runLoad(benchmark::State& state, Rig& rig) {
    LimitRatios ratios;
    ArmedSpacings armed;
    for (auto _ : state) {
        rig.clearFrames();
        Entry entry;
        armed.watch(*rig.link, entry);
        const double start = platform::Clock::now();
        if (entry.loadProfile(rig.path) != AppError::NoError ||
            entry.open(rig.location) != AppError::NoError ||
            entry.loadDeviceParam() != AppError::NoError) {
            state.SkipWithError("the load failed");
            break;
        }
        ratios.add(start, armed, rig);
        rig.link->onFrame = nullptr;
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
    ArmedSpacings armed;
    armed.watch(*rig.link, mouse);
    for (auto _ : state) {
        // The previous apply ends with a command spacing armed; a user's apply
        // comes long after it, so it is not counted against this one.
        state.PauseTiming();
        mouse.Wait().Wait();
        rig.clearFrames();
        armed.atFrame.clear();
        state.ResumeTiming();
        const double start = platform::Clock::now();
        if (q2::UserMProfile::Apply(mouse, profile, all) != q2::AppError::NoError) {
            state.SkipWithError("the apply failed");
            break;
        }
        ratios.add(start, armed, rig);
    }
    rig.link->onFrame = nullptr;
    mouse.close(false);
    ratios.report(state);
}

BENCHMARK(BM_Q2KeyboardFullLoad)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Q2MouseFullLoad)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Q2MouseProfileApply)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return kalvero::bench::runInRealTime(argc, argv);
}
