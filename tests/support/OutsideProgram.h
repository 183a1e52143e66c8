#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// Outside programs the tests start by name (an X server, xdotool, zip, the
// PDF tools). Each is one of scripts/outside-programs, whose package
// scripts/install-deps installs; a test on a machine without it fails naming
// that package, not only the program.
namespace kalvero::test {

// The Debian package of `program` as scripts/outside-programs lists it;
// empty when it is not listed.
inline std::string packageOf(const std::string& program) {
    const char* source = std::getenv("KALVERO_SOURCE_DIR");
    std::ifstream table(std::string(source != nullptr ? source : ".") +
                        "/scripts/outside-programs");
    for (std::string line; std::getline(table, line);) {
        std::istringstream words(line);
        std::string name;
        std::string package;
        if (words >> name >> package && name == program) {
            return package;
        }
    }
    return {};
}

// Starts the outside `program` in `process`; when it does not start, the test
// fails naming the package that brings it.
inline bool startOutside(QProcess& process, const QString& program, const QStringList& arguments) {
    process.start(program, arguments);
    if (process.waitForStarted(30000)) {
        return true;
    }
    const std::string package = packageOf(program.toStdString());
    ADD_FAILURE() << program.toStdString() << " did not start ("
                  << process.errorString().toStdString() << "): "
                  << (package.empty() ? "scripts/outside-programs does not list it"
                                      : "install the Debian package " + package +
                                            " (scripts/install-deps installs it)");
    return false;
}

// Runs the outside `program` to its end in `folder` (the current one when
// empty); its exit code, or -1 when it did not start, crashed or ran longer
// than two minutes.
inline int runOutside(const QString& program, const QStringList& arguments,
                      const std::string& folder = {}) {
    QProcess process;
    if (!folder.empty()) {
        process.setWorkingDirectory(QString::fromStdString(folder));
    }
    if (!startOutside(process, program, arguments) || !process.waitForFinished(120000)) {
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

}  // namespace kalvero::test
