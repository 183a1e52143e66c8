// Speed of the profile manager's list: rebuilt over a folder of 500 profiles,
// as after every export, delete and folder change (goal: under 0.3 s). Each
// rebuild probes the folder and opens every archive for one member.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <string>

#include "CommonSource/Device/IDeviceEntry.h"
#include "CommonSource/Device/UserProfile.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/XML/ZipUtil.h"
#include "platform/core/TempFolder.h"
#include "q3app/Dialog/DialogProfileManager.h"

using namespace kalvero;

namespace {

void fillFolder(const std::string& folder, int count) {
    std::string document = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<UserProfileQ3_File>\r\n";
    for (int key = 0; key < 128; ++key) {
        document +=
            "    <KeyEntry><Code>" + std::to_string(key) + "</Code><Apc>20</Apc></KeyEntry>\r\n";
    }
    document += "</UserProfileQ3_File>\r\n";
    const std::string member = UserProfile::memberName(AppParam::device()->profileExt());
    for (int i = 0; i < count; ++i) {
        ZipUtil::append(folder + "/Profile" + std::to_string(i) + ".prf", {{member, document}});
    }
}

void BM_RebuildProfileList(benchmark::State& state) {
    platform::TempFolder folder;
    fillFolder(folder.path(), static_cast<int>(state.range(0)));
    AppParam::userProfileFilePath = folder.path() + "/";
    DialogProfileManager dialog;
    for (auto _ : state) {
        dialog.UpdateListboxWithFileList();
    }
    state.counters["listed"] = static_cast<double>(dialog.fileNameList().size());
}
BENCHMARK(BM_RebuildProfileList)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
