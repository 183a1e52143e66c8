// Speed of the profile archive: one settings archive written and read whole
// (goal: the write and read cycle under 1 ms, the one fsync of the write
// included), and one member read from each of 500 profile archives in a
// folder, as the profile manager does on every refresh (goal: under 1 ms per
// archive).
//
// The floor: BM_BareAtomicSave writes the bytes of the same settings archive
// the plainest safe way (a new file, its bytes, fsync, close, rename over the
// target), with none of the settings save's checks. BM_CycleBesideBareSave
// runs the cycle and the bare save in turns in one folder, each timed on its
// own (the medians over the rounds of save_us, load_us, bare_us, and of
// ratio: the cycle's time over the bare save's; goal at most 1.3): on a disk
// other work shares, its speed drifts more between two benchmarks than the
// difference sought. After the run a line gives both ratios (the medians
// when repeated).
//
// The files go to a private folder on the file system where the user's
// settings live (the XDG data folder, ~/.local/share by default), since the
// fsync costs what that file system makes it cost; "--folder=<path>" measures
// under another folder instead (a tmpfs, where the fsync costs nothing,
// separates the two costs). The context at the top names the folder and its
// file system.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CommonSource/XML/AppUtilProfile.h"
#include "CommonSource/XML/ApplicationQ3Profile.h"
#include "CommonSource/XML/ZipUtil.h"
#include "platform/core/Folders.h"
#include "platform/core/TempFolder.h"
#include "platform/files/OutsideFile.h"

using namespace kalvero;

namespace {

// A mount point's path from /proc/self/mountinfo, its octal escapes undone.
std::string unescapeMountPath(const std::string& text) {
    std::string path;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size()) {
            path += static_cast<char>(std::stoi(text.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            path += text[i];
        }
    }
    return path;
}

// The type and source of the file system that holds `folder`: the mount with
// the longest mount point above it.
std::string fileSystemOf(const std::string& folder) {
    std::error_code ec;
    const std::string path = std::filesystem::canonical(folder, ec).string();
    std::ifstream mounts("/proc/self/mountinfo");
    std::string line;
    std::string best;
    std::string found = "unknown";
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string id, parentId, device, root, mountPoint;
        fields >> id >> parentId >> device >> root >> mountPoint;
        const std::string point = unescapeMountPath(mountPoint);
        const bool above =
            path == point || point == "/" || (path.starts_with(point) && path[point.size()] == '/');
        const auto separator = line.find(" - ");
        if (!above || point.size() < best.size() || separator == std::string::npos) {
            continue;
        }
        std::istringstream tail(line.substr(separator + 3));
        std::string type, source;
        tail >> type >> source;
        best = point;
        found = type + " (" + source + " on " + point + ")";
    }
    return found;
}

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

void BM_WriteSettingsArchive(benchmark::State& state, const std::string& parent) {
    const platform::TempFolder folder(parent);
    const std::string path = folder.path() + "/Application.KVSW.ini";
    const ApplicationQ3Profile profile = sampleSettings();
    for (auto _ : state) {
        benchmark::DoNotOptimize(AppUtil::saveQ3Profile(path, profile, "profile.xml"));
    }
}

void BM_ReadSettingsArchive(benchmark::State& state, const std::string& parent) {
    const platform::TempFolder folder(parent);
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

void BM_SettingsArchiveCycle(benchmark::State& state, const std::string& parent) {
    const platform::TempFolder folder(parent);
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

// The bytes a settings save puts on the disk.
std::string settingsArchiveBytes(const std::string& parent) {
    const platform::TempFolder folder(parent);
    const std::string path = folder.path() + "/Application.KVSW.ini";
    std::string bytes;
    if (AppUtil::saveQ3Profile(path, sampleSettings(), "profile.xml") != AppError::NoError ||
        platform::OutsideFile::read(path, 1U << 20U, bytes) != platform::OutsideFile::Status::Ok) {
        bytes.clear();
    }
    return bytes;
}

bool bareAtomicSave(const std::string& path, const std::string& tempPath,
                    const std::string& bytes) {
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    const bool written =
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
        ::fsync(fd) == 0;
    return ::close(fd) == 0 && written && ::rename(tempPath.c_str(), path.c_str()) == 0;
}

void BM_BareAtomicSave(benchmark::State& state, const std::string& parent) {
    const std::string bytes = settingsArchiveBytes(parent);
    const platform::TempFolder folder(parent);
    const std::string path = folder.path() + "/Application.KVSW.ini";
    const std::string tempPath = folder.path() + "/.Application.KVSW.ini.tmp";
    if (bytes.empty()) {
        state.SkipWithError("no settings archive to write");
    }
    for (auto _ : state) {
        if (!bareAtomicSave(path, tempPath, bytes)) {
            state.SkipWithError("bare save failed");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double microsecondsSince(std::chrono::steady_clock::time_point& start) {
    const auto now = std::chrono::steady_clock::now();
    const double microseconds = std::chrono::duration<double, std::micro>(now - start).count();
    start = now;
    return microseconds;
}

void BM_CycleBesideBareSave(benchmark::State& state, const std::string& parent) {
    const std::string bytes = settingsArchiveBytes(parent);
    const platform::TempFolder folder(parent);
    const std::string path = folder.path() + "/Application.KVSW.ini";
    const std::string barePath = folder.path() + "/Bare.KVSW.ini";
    const std::string bareTempPath = folder.path() + "/.Bare.KVSW.ini.tmp";
    const ApplicationQ3Profile written = sampleSettings();
    // Each round's times: a stall of the shared disk in one round moves a
    // median less than a mean.
    std::vector<double> save, load, bare, ratio;
    for (auto _ : state) {
        ApplicationQ3Profile read;
        auto start = std::chrono::steady_clock::now();
        const AppError saved = AppUtil::saveQ3Profile(path, written, "profile.xml");
        save.push_back(microsecondsSince(start));
        const AppError loaded = AppUtil::loadQ3Profile(path, read, "profile.xml");
        load.push_back(microsecondsSince(start));
        const bool bareSaved = bareAtomicSave(barePath, bareTempPath, bytes);
        bare.push_back(microsecondsSince(start));
        ratio.push_back((save.back() + load.back()) / bare.back());
        if (saved != AppError::NoError || loaded != AppError::NoError || !bareSaved) {
            state.SkipWithError("cycle or bare save failed");
            break;
        }
        benchmark::DoNotOptimize(read);
    }
    state.counters["save_us"] = median(save);
    state.counters["load_us"] = median(load);
    state.counters["bare_us"] = median(bare);
    state.counters["ratio"] = median(ratio);
}

void BM_ReadOneMemberOf500Archives(benchmark::State& state, const std::string& parent) {
    constexpr int kArchives = 500;
    const platform::TempFolder folder(parent);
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

// The console's table, then the cycle over the bare save measured apart and
// in turns.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) != 0 ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) {
                continue;
            }
            const std::string& name = run.run_name.function_name;
            figures_[name].push_back(run.GetAdjustedRealTime());
            for (const auto& [counter, value] : run.counters) {
                figures_[name + "." + counter].push_back(value);
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const double cycle = median("BM_SettingsArchiveCycle");
        const double bare = median("BM_BareAtomicSave");
        if (cycle > 0 && bare > 0) {
            std::printf(
                "apart: settings write + read cycle %.0f us, bare atomic save %.0f us: %.2fx\n",
                cycle, bare, cycle / bare);
        }
        const std::string turns = "BM_CycleBesideBareSave.";
        const double save = median(turns + "save_us");
        const double load = median(turns + "load_us");
        const double bareInTurns = median(turns + "bare_us");
        if (bareInTurns > 0) {
            std::printf(
                "in turns: settings write %.0f + read %.0f = %.0f us, bare atomic save %.0f us: "
                "%.2fx\n",
                save, load, save + load, bareInTurns, median(turns + "ratio"));
        }
    }

  private:
    double median(const std::string& name) { return ::median(figures_[name]); }

    std::map<std::string, std::vector<double>> figures_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string parent;
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.starts_with("--folder=")) {
            parent = argument.substr(std::strlen("--folder="));
        } else {
            arguments.push_back(argv[i]);
        }
    }
    if (parent.empty()) {
        parent = platform::Folders::userApplicationSupport().value_or("");
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
    }
    const platform::TempFolder probe(parent);
    if (!probe.valid()) {
        std::fprintf(stderr, "cannot make a folder under \"%s\"\n", parent.c_str());
        return 1;
    }
    benchmark::RegisterBenchmark("BM_WriteSettingsArchive", BM_WriteSettingsArchive, parent)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_ReadSettingsArchive", BM_ReadSettingsArchive, parent)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_SettingsArchiveCycle", BM_SettingsArchiveCycle, parent)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_BareAtomicSave", BM_BareAtomicSave, parent)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_CycleBesideBareSave", BM_CycleBesideBareSave, parent)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_ReadOneMemberOf500Archives", BM_ReadOneMemberOf500Archives,
                                 parent)
        ->Unit(benchmark::kMillisecond);
    benchmark::AddCustomContext("folder", parent);
    benchmark::AddCustomContext("file system", fileSystemOf(probe.path()));
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
