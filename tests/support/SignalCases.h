#pragma once

#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "support/ProgramLaunch.h"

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

}  // namespace kalvero::test
