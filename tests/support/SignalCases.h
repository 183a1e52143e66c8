#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/ipc/ProgramInstance.h"
#include "support/ProgramLaunch.h"
#include "support/PresenceWatch.h"

namespace kalvero::test {

// What a program is doing when SIGTERM, SIGINT or SIGHUP comes: the rows of
// the programs' tables of signals. Each program's test has its own way into
// each state.
enum class Doing {
    Idle,
    MessageBox,
    Dialog,
    UnsentChanges,
    UnwritableFolder,  // a folder stands where the settings file goes
    CommandWaiting,
    FirmwareTransfer,  // blocks of a firmware image on their way to the device
    FirmwareRestart,   // the image taken whole, the device restarting with it
    FirmwareDialog,    // the firmware file dialog up, before the transfer
    FilePanel,         // a file chooser up over a dialog
};

// The states every program's table has.
inline const std::vector<Doing> kEveryProgramsStates = {
    Doing::Idle, Doing::Dialog, Doing::UnsentChanges, Doing::UnwritableFolder};

struct SignalCase {
    std::string name;
    int signal;
    Doing doing;
};

inline std::string nameOf(Doing doing) {
    switch (doing) {
        case Doing::Idle:
            return "Idle";
        case Doing::MessageBox:
            return "MessageBox";
        case Doing::Dialog:
            return "Dialog";
        case Doing::UnsentChanges:
            return "UnsentChanges";
        case Doing::UnwritableFolder:
            return "UnwritableFolder";
        case Doing::CommandWaiting:
            return "CommandWaiting";
        case Doing::FirmwareTransfer:
            return "FirmwareTransfer";
        case Doing::FirmwareRestart:
            return "FirmwareRestart";
        case Doing::FirmwareDialog:
            return "FirmwareDialog";
        case Doing::FilePanel:
            return "FilePanel";
    }
    return "Unknown";
}

// Every state under SIGTERM and under SIGINT, named "Term<state>" and
// "Int<state>"; a closed terminal (SIGHUP, "Hup<state>") quits the same way,
// shown with nothing open and with a dialog up.
inline std::vector<SignalCase> underEachSignal(const std::vector<Doing>& states) {
    std::vector<SignalCase> cases;
    for (const Doing doing : states) {
        cases.push_back({"Term" + nameOf(doing), SIGTERM, doing});
        cases.push_back({"Int" + nameOf(doing), SIGINT, doing});
        if (doing == Doing::Idle || doing == Doing::Dialog) {
            cases.push_back({"Hup" + nameOf(doing), SIGHUP, doing});
        }
    }
    return cases;
}

inline std::string signalCaseName(const ::testing::TestParamInfo<SignalCase>& info) {
    return info.param.name;
}

// Whether the running process `pid` has `signal` in one of the signal sets
// the kernel shows for it ("SigCgt": caught, "SigIgn": ignored).
inline bool inSignalSet(qint64 pid, const std::string& set, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(set + ":")) {
            const unsigned long long bits = std::stoull(line.substr(set.size() + 1), nullptr, 16);
            return ((bits >> (signal - 1)) & 1) != 0;
        }
    }
    return false;
}

// The state the kernel shows for the process `pid` ('S' asleep, 'T' stopped,
// 'Z' ended and not yet reaped...); none once it is gone.
inline std::optional<char> processState(qint64 pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    const std::string text{std::istreambuf_iterator<char>(stat), std::istreambuf_iterator<char>()};
    // The state follows the program's name, which is in parentheses.
    const std::size_t nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos || nameEnd + 2 >= text.size()) {
        return std::nullopt;
    }
    return text[nameEnd + 2];
}

// A program started with SIGHUP ignored (as nohup starts it), once it has
// set up its own signals (it catches SIGTERM): it left SIGHUP ignored, so a
// closed terminal's SIGHUP, sent now, is dropped and the program goes on.
// A SIGSTOP sent after it shows that: the kernel hands a process its pending
// signals lowest first, so a SIGHUP that ended it would come before the stop.
inline void expectHangUpIgnored(QProcess& program) {
    const qint64 pid = program.processId();
    ASSERT_TRUE(waitForReal([&] { return inSignalSet(pid, "SigCgt", SIGTERM); }));
    EXPECT_TRUE(inSignalSet(pid, "SigIgn", SIGHUP));
    EXPECT_FALSE(inSignalSet(pid, "SigCgt", SIGHUP));
    ::kill(static_cast<pid_t>(pid), SIGHUP);
    ::kill(static_cast<pid_t>(pid), SIGSTOP);
    std::optional<char> state;
    EXPECT_TRUE(waitForReal([&] {
        state = processState(pid);
        return state != 'S' && state != 'R' && state != 'D';
    }));
    EXPECT_EQ(state.value_or('-'), 'T') << "the program ended on SIGHUP";
    ::kill(static_cast<pid_t>(pid), SIGCONT);
    EXPECT_EQ(program.state(), QProcess::Running);
}

// ---- A signal while a device takes a new firmware image

// The time scale of a program under a firmware update, slower than the
// tests' own: the waits for the device's restart it must not wait out last
// long enough in real time that a quit within them is plain.
inline constexpr double kFirmwareProgramScale = 0.25;

// How long the simulator keeps a device away after it took an image, in its
// own milliseconds, so that it comes back as the program's `restartWait`
// (seconds of the program's clock) ends.
inline std::int64_t restartAsLongAs(double restartWait) {
    const double simulatorScale = std::stod(env("KALVERO_TIME_SCALE"));
    return static_cast<std::int64_t>(restartWait * kFirmwareProgramScale / simulatorScale * 1000);
}

// Ends `program` by `signal` while it updates the firmware of `device`: it
// must end by itself with 0 once the device has taken the image, and before
// the device is back from the restart with it, which the simulator makes as
// long as the program's own wait for it. So the program did not wait out
// that wait. Prints the real time from the signal to the end; returns the
// program's output.
inline std::string endBeforeTheDeviceIsBack(QProcess& program, int signal,
                                            PresenceWatch& device) {
    const auto sent = std::chrono::steady_clock::now();
    ::kill(static_cast<pid_t>(program.processId()), signal);
    EXPECT_TRUE(program.waitForFinished(120000));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - sent);
    std::printf("the program ended %lld ms after the signal\n",
                static_cast<long long>(took.count()));
    const std::string output = program.readAll().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(program.exitCode(), 0) << output;
    EXPECT_FALSE(device.isPresent()) << "the program waited for the device's restart\n"
                                     << output;
    return output;
}

// A folder, not empty, where a program writes its settings file.
inline void putFolderAt(const std::string& settingsFile) {
    std::filesystem::create_directories(settingsFile);
    std::ofstream(settingsFile + "/kept") << "kept";
}

// The program could not write over the folder and said so in its log,
// not in a box.
inline void expectFolderKeptAndFailureLogged(const std::string& settingsFile,
                                             const std::string& output) {
    EXPECT_TRUE(std::filesystem::exists(settingsFile + "/kept"));
    EXPECT_NE(output.find("CanNotWriteToThisFolder"), std::string::npos) << output;
}

// ---- A signal right after main began

// Holds a program inside the making of its QApplication, right after its
// main began: Qt reads its logging rules there from the file QT_LOGGING_CONF
// names, and here that file is a named pipe. The program waits in the pipe
// until the test, its writer, lets go; it then reads no rules and goes on.
class HeldAtStart {
  public:
    HeldAtStart() : path_(std::filesystem::path(env("KALVERO_TEST_ROOT")) / "held-at-start") {
        std::filesystem::remove(path_);
        EXPECT_EQ(::mkfifo(path_.c_str(), 0600), 0);
    }
    ~HeldAtStart() {
        release();
        std::filesystem::remove(path_);
    }
    HeldAtStart(const HeldAtStart&) = delete;
    HeldAtStart& operator=(const HeldAtStart&) = delete;

    void addTo(QProcessEnvironment& environment) const {
        environment.insert("QT_LOGGING_CONF", QString::fromStdString(path_));
    }

    // Whether the program has opened the pipe and waits in it; it stays held.
    bool holds() {
        if (writer_ < 0) {
            writer_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        }
        return writer_ >= 0;
    }

    void release() {
        if (writer_ >= 0) {
            ::close(writer_);
            writer_ = -1;
        }
    }

  private:
    std::string path_;
    int writer_ = -1;
};

// How the program is started when the signal comes.
enum class StartPath {
    AsUsual,
    BesideARunningCopy,  // it would end at once, leaving the running copy alone
    WithoutDefaults,     // no Application.def: it would end at once
};

struct EarlySignalCase {
    std::string name;
    int signal;
    StartPath path;
};

inline const std::vector<EarlySignalCase> kEarlySignalCases = {
    {"TermAsUsual", SIGTERM, StartPath::AsUsual},
    {"HupAsUsual", SIGHUP, StartPath::AsUsual},
    {"TermBesideARunningCopy", SIGTERM, StartPath::BesideARunningCopy},
    {"HupBesideARunningCopy", SIGHUP, StartPath::BesideARunningCopy},
    {"TermWithoutDefaults", SIGTERM, StartPath::WithoutDefaults},
    {"HupWithoutDefaults", SIGHUP, StartPath::WithoutDefaults},
};

// Runs of each case, one after another.
constexpr int kEarlySignalRuns = 4;

// Every file and folder under the user's home and data folders, each with
// its time of last change and a file's bytes: a program that writes any of
// them, the same bytes again included, changes this.
using StoredFiles = std::map<std::string, std::pair<std::int64_t, std::string>>;

inline StoredFiles storedFiles() {
    StoredFiles files;
    for (const char* root : {"HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME"}) {
        std::error_code ec;
        for (std::filesystem::recursive_directory_iterator it(env(root), ec), end;
             !ec && it != end; it.increment(ec)) {
            struct stat status {};
            if (::lstat(it->path().c_str(), &status) != 0) {
                continue;
            }
            std::string bytes;
            if (S_ISREG(status.st_mode)) {
                std::ifstream in(it->path(), std::ios::binary);
                bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
            files[it->path().string()] = {
                status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec, std::move(bytes)};
        }
    }
    return files;
}

// The paths that differ between two looks at the stored files, one a line.
inline std::string changedFiles(const StoredFiles& before, const StoredFiles& after) {
    std::ostringstream changed;
    for (const auto& [path, state] : before) {
        const auto now = after.find(path);
        if (now == after.end()) {
            changed << "removed " << path << "\n";
        } else if (now->second != state) {
            changed << "changed " << path << "\n";
        }
    }
    for (const auto& [path, state] : after) {
        if (before.count(path) == 0) {
            changed << "added " << path << "\n";
        }
    }
    return changed.str();
}

// Starts `program` held at its start and sends it `signal` as soon as the
// kernel shows the signal caught (its main began), again where it is held,
// then lets it go on: it must end by itself with 0.
inline void signalRightAfterMainBegins(const std::string& program, const std::string& simSocket,
                                       const std::string& resources, int signal) {
    HeldAtStart held;
    auto process = launchProgram(program, simSocket, resources,
                                 [&held](QProcessEnvironment& e) { held.addTo(e); });
    const auto pid = static_cast<pid_t>(process->processId());
    ASSERT_TRUE(waitForReal([&] { return inSignalSet(pid, "SigCgt", signal) || held.holds(); }))
        << "the program neither caught the signal nor read its logging rules";
    if (inSignalSet(pid, "SigCgt", signal)) {
        ::kill(pid, signal);
    }
    ASSERT_TRUE(waitForReal([&] { return held.holds(); }))
        << "the program never read its logging rules";
    ::kill(pid, signal);
    held.release();
    ASSERT_TRUE(process->waitForFinished(120000));
    const std::string output = process->readAll().toStdString();
    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit)
        << "ended by signal " << process->exitCode() << "\n"
        << output;
    EXPECT_EQ(process->exitCode(), 0) << output;
}

// A signal right after `program`'s main began, on each way of starting it,
// kEarlySignalRuns times in a row: every run ends with 0 and leaves the
// stored files (settings, the window's frame, profiles) as they were.
// `bundleIdentifier` names the program a running copy is.
inline void expectEarlySignalsEndWithZero(const std::string& program,
                                          const std::string& bundleIdentifier,
                                          const std::string& simSocket) {
    for (const EarlySignalCase& c : kEarlySignalCases) {
        SCOPED_TRACE(c.name);
        std::optional<platform::ProgramInstance> runningCopy;
        if (c.path == StartPath::BesideARunningCopy) {
            runningCopy.emplace(bundleIdentifier);
            ASSERT_EQ(runningCopy->claim(), platform::ProgramInstance::Claim::First);
        }
        const std::string resources = c.path == StartPath::WithoutDefaults
                                          ? resourcesWithoutDefaults()
                                          : env("KALVERO_RESOURCES");
        for (int run = 0; run < kEarlySignalRuns; ++run) {
            SCOPED_TRACE("run " + std::to_string(run + 1));
            const StoredFiles stored = storedFiles();
            signalRightAfterMainBegins(program, simSocket, resources, c.signal);
            const std::string changed = changedFiles(stored, storedFiles());
            EXPECT_TRUE(changed.empty()) << changed;
        }
    }
}

}  // namespace kalvero::test
