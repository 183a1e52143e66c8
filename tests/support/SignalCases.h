#pragma once

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kalvero::test {

// What a program is doing when SIGTERM or SIGINT comes: the rows of the
// programs' tables of signals. Each program's test has its own way into
// each state.
enum class Doing {
    Idle,
    MessageBox,
    Dialog,
    UnsentChanges,
    UnwritableFolder,  // a folder stands where the settings file goes
    CommandWaiting,
    FirmwareTransfer,  // blocks of a firmware image on their way to the device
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
    }
    return "Unknown";
}

// Every state under SIGTERM and under SIGINT, named "Term<state>" and "Int<state>".
inline std::vector<SignalCase> underBothSignals(const std::vector<Doing>& states) {
    std::vector<SignalCase> cases;
    for (const Doing doing : states) {
        cases.push_back({"Term" + nameOf(doing), SIGTERM, doing});
        cases.push_back({"Int" + nameOf(doing), SIGINT, doing});
    }
    return cases;
}

inline std::string signalCaseName(const ::testing::TestParamInfo<SignalCase>& info) {
    return info.param.name;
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
