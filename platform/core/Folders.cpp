/*
 * Works out folder paths as strings from the environment, Qt's standard locations and the place of
 * the executable. The shared and older-program paths are a base folder with one of two fixed
 * suffixes: without a user base the user's paths are none, while the computer-wide base falls back
 * to a default. Nothing is created or kept between calls, so a changed environment variable shows
 * in the next call.
 */
#include "platform/core/Folders.h"

#include <QStandardPaths>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kalvero::platform {
namespace {

constexpr const char* kSuiteFolder = "/Danovik/KALVERO_Software";
constexpr const char* kOlderProgramFolder = "/Danovik/KALVERO";

// A variable set to an empty string counts as unset, so callers use their fallback.
std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

// With the error code, a missing or unreadable path gives false instead of an exception.
bool isFolder(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

}  // namespace

std::optional<std::string> Folders::userApplicationSupport() {
    const QStringList found =
        QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    if (found.isEmpty() || found.first().isEmpty()) {
        return std::nullopt;
    }
    return found.first().toStdString();
}

std::optional<std::string> Folders::sharedFolder() {
    auto base = userApplicationSupport();
    if (!base) {
        return std::nullopt;
    }
    return *base + kSuiteFolder;
}

std::optional<std::string> Folders::olderProgramFolder() {
    auto base = userApplicationSupport();
    if (!base) {
        return std::nullopt;
    }
    return *base + kOlderProgramFolder;
}

std::string Folders::olderComputerFolder() {
    return computerDataFolder() + kOlderProgramFolder;
}

std::string Folders::computerSharedFolder() {
    return computerDataFolder() + kSuiteFolder;
}

std::string Folders::computerDataFolder() {
    std::string first = "/usr/local/share";
    if (auto dirs = environment("XDG_DATA_DIRS")) {
        // Without a ':' find() gives npos and the whole value is taken. "/opt/share:/usr/share"
        // gives "/opt/share"; ":/usr/share" gives an empty entry, and the default stays.
        const std::string entry = dirs->substr(0, dirs->find(':'));
        if (!entry.empty()) {
            first = entry;
        }
    }
    // "/usr/share//" becomes "/usr/share"; the size test leaves a lone "/" as it is.
    while (first.size() > 1 && first.back() == '/') {
        first.pop_back();
    }
    return first;
}

std::string Folders::documents() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
}

std::string Folders::executableFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

std::optional<std::string> Folders::resources() {
    if (auto configured = environment("KALVERO_RESOURCES")) {
        return configured;
    }
    const std::string installed = executableFolder() + "/../share/kalvero";
    if (isFolder(installed)) {
        // Resolves the "..": "/opt/bin/../share/kalvero" becomes "/opt/share/kalvero".
        return std::filesystem::weakly_canonical(installed).string();
    }
#ifdef KALVERO_BUILD_RESOURCES
    if (isFolder(KALVERO_BUILD_RESOURCES)) {
        return std::string(KALVERO_BUILD_RESOURCES);
    }
#endif
    return std::nullopt;
}

}  // namespace kalvero::platform
