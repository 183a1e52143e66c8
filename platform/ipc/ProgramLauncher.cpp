/*
 * Finds, checks and starts a sibling program in separate steps that share no state; launch() does
 * not itself call exists().
 */
#include "platform/ipc/ProgramLauncher.h"

#include <unistd.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/Folders.h"
#include "platform/core/LogSink.h"

namespace kalvero::platform {

std::string ProgramLauncher::programPath(const std::string& name) {
    const char* binDir = std::getenv("KALVERO_BIN_DIR");
    // An empty variable counts as unset; otherwise the path would begin at the file system's root,
    // as in "/kalvero-q3".
    const std::string folder =
        binDir != nullptr && *binDir != '\0' ? std::string(binDir) : Folders::executableFolder();
    return folder + "/" + name;
}

bool ProgramLauncher::exists(const std::string& path) {
    std::error_code ec;
    // With `ec` a missing path gives false instead of throwing; symbolic links are followed.
    return std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

bool ProgramLauncher::launch(const std::string& path, const std::vector<std::string>& arguments) {
    QStringList list;
    for (const std::string& argument : arguments) {
        list << QString::fromStdString(argument);
    }
    const bool started = QProcess::startDetached(QString::fromStdString(path), list);
    if (!started) {
        LogSink::systemLog("Error: cannot start " + path);
    }
    return started;
}

}  // namespace kalvero::platform
