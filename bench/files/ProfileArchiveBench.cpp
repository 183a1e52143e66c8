// Speed of the profile archive: one settings archive written and read whole
// (goal: the write and read cycle under 1 ms, the one fsync of the write
// included), and one member read from each of 500 profile archives in a
// folder, as the profile manager does on every refresh (goal: under 1 ms per
// archive). The folder is made under $TMPDIR: on tmpfs the fsync costs
// nothing, so comparing runs there and on a disk separates the two costs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "CommonSource/XML/AppUtilProfile.h"
#include "CommonSource/XML/ApplicationQ3Profile.h"
#include "CommonSource/XML/ZipUtil.h"
#include "platform/core/TempFolder.h"

using namespace kalvero;

namespace {

ApplicationQ3Profile sampleSettings() {
    ApplicationQ3Profile profile;
    profile.profileFilePath = "/home/user/Documents/KALVERO/Profiles/";
    profile.KeyMappingOther = {"0004", "0005", "C0E2", "10C1"};
    profile.windowPlacement.normalPosition = {{120, 80}, {1280, 800}};
    return profile;
}

// A user profile archive of roughly the size of a real one: an XML member
// per keyboard type and the index.
void writeUserProfile(const std::string& path) {
    std::string document = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<UserProfileQ3_File>\r\n";
    for (int key = 0; key < 128; ++key) {
        document +=
            "    <KeyEntry><Code>" + std::to_string(key) + "</Code><Apc>20</Apc></KeyEntry>\r\n";
    }
    document += "</UserProfileQ3_File>\r\n";
    ZipUtil::append(path, {{"profile.Q4.xml", document}, {"profile.Q3.xml", document}});
}

void BM_WriteSettingsArchive(benchmark::State& state) {
    platform::TempFolder folder;
    const std::string path = folder.path() + "/Application.KVSW.ini";
    const ApplicationQ3Profile profile = sampleSettings();
    for (auto _ : state) {
        benchmark::DoNotOptimize(AppUtil::saveQ3Profile(path, profile, "profile.xml"));
    }
}
BENCHMARK(BM_WriteSettingsArchive)->Unit(benchmark::kMicrosecond);

void BM_ReadSettingsArchive(benchmark::State& state) {
    platform::TempFolder folder;
    const std::string path = folder.path() + "/Application.KVSW.ini";
    AppUtil::saveQ3Profile(path, sampleSettings(), "profile.xml");
    for (auto _ : state) {
        ApplicationQ3Profile profile;
        if (AppUtil::loadQ3Profile(path, profile, "profile.xml") != AppError::NoError) {
            state.SkipWithError("read failed");
        }
        benchmark::DoNotOptimize(profile);
    }
}
BENCHMARK(BM_ReadSettingsArchive)->Unit(benchmark::kMicrosecond);

void BM_SettingsArchiveCycle(benchmark::State& state) {
    platform::TempFolder folder;
    const std::string path = folder.path() + "/Application.KVSW.ini";
    const ApplicationQ3Profile written = sampleSettings();
    for (auto _ : state) {
        ApplicationQ3Profile read;
        if (AppUtil::saveQ3Profile(path, written, "profile.xml") != AppError::NoError ||
            AppUtil::loadQ3Profile(path, read, "profile.xml") != AppError::NoError) {
            state.SkipWithError("cycle failed");
        }
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_SettingsArchiveCycle)->Unit(benchmark::kMicrosecond);

void BM_ReadOneMemberOf500Archives(benchmark::State& state) {
    constexpr int kArchives = 500;
    platform::TempFolder folder;
    std::vector<std::string> paths;
    for (int i = 0; i < kArchives; ++i) {
        paths.push_back(folder.path() + "/profile" + std::to_string(i) + ".prf");
        writeUserProfile(paths.back());
    }
    for (auto _ : state) {
        for (const auto& path : paths) {
            if (ZipUtil::load(path, "profile.Q4.xml", false).empty()) {
                state.SkipWithError("member missing");
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kArchives);
    state.counters["per_archive_us"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kArchives),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_ReadOneMemberOf500Archives)->Unit(benchmark::kMillisecond);

}  // namespace
