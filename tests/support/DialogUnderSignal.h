#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "CommonSource/Controls/ThemedDialog.h"
#include "platform/ui/QuitOnSignal.h"

namespace kalvero::test {

// The dialog classes the headers under `folders` (below the source tree)
// declare: every class derived from ThemedDialog, directly or through
// another, except the families other dialog classes derive from. So a new
// dialog class is found as soon as its header exists.
inline std::set<std::string> dialogClassesIn(const std::vector<std::string>& folders) {
    namespace fs = std::filesystem;
    const char* source = std::getenv("KALVERO_SOURCE_DIR");
    EXPECT_NE(source, nullptr);
    // class Name [final] : public Base, public Other ... {
    const std::regex declaration(R"(class\s+(\w+)\s*(?:final\s*)?:([^{;]*)\{)");
    const std::regex base(R"(public\s+(?:\w+::)*(\w+))");
    std::vector<std::pair<std::string, std::set<std::string>>> classes;
    for (const std::string& folder : folders) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(source) / folder)) {
            if (entry.path().extension() != ".h") {
                continue;
            }
            std::ifstream file(entry.path());
            const std::string text((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
            for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end;
                 ++it) {
                std::set<std::string> bases;
                const std::string list = (*it)[2];
                for (std::sregex_iterator b(list.begin(), list.end(), base); b != end; ++b) {
                    bases.insert((*b)[1]);
                }
                classes.emplace_back((*it)[1], bases);
            }
        }
    }
    std::set<std::string> dialogs{"ThemedDialog"};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [name, bases] : classes) {
            for (const std::string& b : bases) {
                if (dialogs.contains(b) && dialogs.insert(name).second) {
                    grew = true;
                }
            }
        }
    }
    std::set<std::string> leaves = dialogs;
    for (const auto& [name, bases] : classes) {
        if (dialogs.contains(name)) {
            for (const std::string& b : bases) {
                leaves.erase(b);
            }
        }
    }
    return leaves;
}

// One row of a program's table of dialogs under a signal: the class and how
// its opener builds it.
struct DialogRow {
    std::string name;
    std::function<std::shared_ptr<ThemedDialog>()> open;
};

inline std::string dialogRowName(const ::testing::TestParamInfo<DialogRow>& info) {
    return info.param.name;
}

inline std::set<std::string> namesOf(const std::vector<DialogRow>& rows) {
    std::set<std::string> names;
    for (const DialogRow& row : rows) {
        names.insert(row.name);
    }
    return names;
}

// Inside a child process: runs the dialog modally as the programs do, with
// the programs' quit on a signal installed, sends this process SIGTERM once
// the dialog is up, and ends the process as the quit does. Exit 0: the run
// ended as Cancel and the quit ran from the main loop; 3: the run ended
// otherwise; 4: the quit never came (a generous real-time bound).
[[noreturn]] inline void runUnderSigterm(const DialogRow& row) {
    int status = 4;
    const platform::QuitOnSignal quit([&status] { std::_Exit(status); });
    const std::shared_ptr<ThemedDialog> dialog = row.open();
    QTimer::singleShot(std::chrono::minutes(2), [] { std::_Exit(4); });
    auto* watch = new QTimer(qApp);
    QObject::connect(watch, &QTimer::timeout, [dialog, watch] {
        if (dialog->window() != nullptr && dialog->window()->isVisible()) {
            watch->stop();
            ::kill(::getpid(), SIGTERM);
        }
    });
    watch->start(10);
    status = dialog->runModal() == 0 ? 0 : 3;
    dialog->closeWindow();
    QEventLoop mainLoop;
    mainLoop.exec();
    std::_Exit(4);
}

// The row's dialog, up when SIGTERM comes, ends as Cancel and the program
// quits with 0.
inline void expectEndsAsCancelOnSigterm(const DialogRow& row) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runUnderSigterm(row), ::testing::ExitedWithCode(0), "") << row.name;
}

}  // namespace kalvero::test
