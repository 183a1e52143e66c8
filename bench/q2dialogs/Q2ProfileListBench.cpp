// Speed of the listing the older program's profile save and load dialogs
// build when they open: a user folder of 500 profile archives, each opened
// to test for the connected model's member, then sorted (goal: under 0.3 s).
#include <benchmark/benchmark.h>

#include <string>

#include "CommonSource/XML/ZipUtil.h"
#include "platform/core/TempFolder.h"
#include "q2app/Dialog/ProfileFileList.h"
#include "q2app/XML/UserProfile.h"
#include "q2app/XML/UserProfileArchive.h"

using namespace kalvero;

namespace {

constexpr const char* kModel = "TX1234AB";

// Archives named in no particular order, each with the model's member.
void fillFolder(const std::string& folder, int count) {
    std::string document =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<UserProfileFile>\r\n<keytopList>\r\n";
    for (int key = 0; key < 128; ++key) {
        document += "<KeytopEntry><Type>Button</Type><Code>" + std::to_string(key) +
                    "</Code><ApcLevel>Middle</ApcLevel></KeytopEntry>\r\n";
    }
    document += "</keytopList>\r\n</UserProfileFile>\r\n";
    const std::string member = q2::UserProfileArchive::memberName(kModel);
    for (int i = 0; i < count; ++i) {
        const int scrambled = (i * 7919) % count;
        ZipUtil::append(folder + "/Profile " + std::to_string(scrambled) + ".prf",
                        {{member, document}});
    }
}

void BM_Q2ProfileList(benchmark::State& state) {
    platform::TempFolder user;
    platform::TempFolder resources;
    fillFolder(user.path(), static_cast<int>(state.range(0)));
    std::size_t listed = 0;
    for (auto _ : state) {
        const q2::ProfileFileList list = q2::ProfileFileList::build(
            user.path() + "/", resources.path() + "/", ".prf",
            [](const std::string& path) { return q2::UserProfile::contains(path, kModel); });
        listed = list.filePathList.size();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK(BM_Q2ProfileList)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
