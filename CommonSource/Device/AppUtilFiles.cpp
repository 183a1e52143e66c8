/*
 * Publishes a keyboard's name and hardware number in a file named after its location, reads such a
 * file back, and offers small file, HID and running-program checks. Writer and reader meet only
 * through deviceInfoFolder and the decimal location in the file name, so the two must change
 * together. Writing clears the whole folder first, so that the file of an earlier location does
 * not linger. The folder probe relies on the temporary-name helper for a name that is still free.
 */
#include "CommonSource/Device/AppUtilFiles.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <random>

#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/Logger.h"
#include "platform/core/Folders.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/OutsideFile.h"
#include "platform/hid/HidManager.h"
#include "platform/ipc/BundleIdentifier.h"
#include "platform/ipc/ProgramInstance.h"

namespace kalvero::AppUtil {
namespace {

namespace fs = std::filesystem;

// A device-information file holds a few short lines; far more is no such file.
constexpr std::uint64_t kMaxDeviceInfoSize = 64 * 1024;

// A random (version 4) UUID in its 36-character upper-case form.
std::string newUuid() {
    // One generator per thread, seeded on that thread's first call, so concurrent calls share no
    // state and need no lock.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    std::array<std::uint8_t, 16> b{};
    for (std::size_t i = 0; i < b.size(); i += 8) {
        const std::uint64_t word = random();
        // Each 64-bit word fills eight bytes, lowest byte first; two rounds fill all sixteen.
        for (std::size_t j = 0; j < 8; ++j) {
            b[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
        }
    }
    // The upper four bits of byte 6 hold the version and the top two of byte 8 the variant: 0xAB
    // becomes 0x4B in the first, 0xFF becomes 0xBF in the second.
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);
    // 32 hex digits, 4 hyphens and the closing null make 37.
    char text[37];
    std::snprintf(text, sizeof text,
                  "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return text;
}

// An empty path becomes "/", the root, so a caller that means the current folder has to test for
// it first, as getTempFilePath does.
std::string withSlash(const std::string& path) {
    return !path.empty() && path.back() == '/' ? path : path + "/";
}

}  // namespace

std::string deviceInfoFolder() {
    const auto shared = platform::Folders::sharedFolder();
    return shared ? *shared + "/.infoDevices/" : std::string();
}

void createDeviceInfoFile(std::uint32_t deviceLocation, const std::string& deviceName,
                          const std::string& hardNumber) {
    const std::string folder = deviceInfoFolder();
    if (folder.empty()) {
        return;
    }
    removeDeviceInfoFile();
    std::error_code ec;
    fs::create_directories(folder, ec);
    // create_directories also returns false for a folder that already exists, so success is judged
    // by the error code and by what now lies at the path.
    if (ec || !fs::is_directory(folder)) {
        KALVERO_LOG_INFO(" Error: Device lock file create");
        return;
    }
    std::string error;
    platform::AtomicFile::write(folder + ".deviceInfo_" + std::to_string(deviceLocation),
                                deviceName + "\n" + hardNumber, error);
}

void removeDeviceInfoFile() {
    const std::string folder = deviceInfoFolder();
    std::error_code ec;
    if (folder.empty() || !fs::exists(fs::symlink_status(folder, ec))) {
        return;
    }
    fs::remove_all(folder, ec);
    if (ec) {
        KALVERO_LOG_INFO(" Error: Device lock file remove");
    }
}

bool isRerirezedDevice(std::int64_t location) {
    platform::HidManager manager;
    std::vector<platform::HidMatching> matching;
    // One matching entry per usage page, both tied to the same location; a device that fits either
    // one is enough.
    for (const std::uint32_t page : {0xFF00U, 0xFF01U}) {
        matching.push_back(
            platform::HidMatching{.locationID = location, .usagePage = page, .usage = 1U});
    }
    manager.setDeviceMatching(std::move(matching));
    return !manager.copyDevices().empty();
}

std::string getTempFilePath(const std::string& path) {
    const std::string folder = path.empty() ? path : withSlash(path);
    std::string candidate;
    std::error_code ec;
    do {
        candidate = folder + newUuid() + ".tmp";
    } while (fs::exists(fs::symlink_status(candidate, ec)));
    return candidate;
}

AppError fileDelete(const std::string& filePath) {
    std::error_code ec;
    // For a missing file, remove returns false and leaves ec clear, so both are tested. An empty
    // folder at the path is removed as well.
    return fs::remove(filePath, ec) && !ec ? AppError::NoError : AppError::BadParam;
}

bool isEnableFoldrWrite(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec)) {
        return false;
    }
    const std::string probe = getTempFilePath(path);
    std::string error;
    if (!platform::AtomicFile::write(probe, "sample", error)) {
        return false;
    }
    fileDelete(probe);
    return true;
}

std::vector<std::string> getFiles(const std::string& path) {
    const std::string folder = withSlash(path);
    std::vector<std::string> files;
    std::error_code ec;
    // increment(ec) reports an error where ++ would throw. An error halfway drops the names
    // gathered so far, so a caller does not mistake a partial list for a full one. The order is
    // whatever the file system gives.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        files.push_back(folder + it->path().filename().string());
    }
    return ec ? std::vector<std::string>() : files;
}

std::vector<std::string> getApplicationProfilePaths() {
    const auto resources = platform::Folders::resources();
    if (!resources) {
        return {};
    }
    std::vector<std::string> entries = getFiles(*resources + "/Profile");
    std::sort(entries.begin(), entries.end());
    std::vector<std::string> paths;
    // One pass per extension over the sorted list keeps name order within each group: a.mou, b.q3k
    // and c.key come out as b.q3k, c.key, a.mou. The comparison is case-sensitive.
    for (const char* extension : {".q3k", ".key", ".mou"}) {
        std::copy_if(entries.begin(), entries.end(), std::back_inserter(paths),
                     [&](const std::string& p) { return fs::path(p).extension() == extension; });
    }
    return paths;
}

bool checkRerirezAlreadyRunning() {
    return platform::ProgramInstance::isRunning(platform::BundleIdentifier::kVoziduv);
}

bool checkQ3AlreadyRunning() {
    return platform::ProgramInstance::isRunning(platform::BundleIdentifier::kQ3);
}

bool checkAndShowErrorIfQ3AlreadyRunning() {
    if (!checkQ3AlreadyRunning()) {
        return false;
    }
    messageBox("FwUpdateErrorQ3AppExist", "OK", "");
    return true;
}

std::string deviceInfoFilePath(std::int64_t deviceLocation) {
    const std::string folder = deviceInfoFolder();
    if (folder.empty()) {
        return {};
    }
    // The writer names the file from an unsigned 32-bit location, so the wider signed value is cut
    // to the same form: -1 gives 4294967295.
    return folder + ".deviceInfo_" + std::to_string(static_cast<std::uint32_t>(deviceLocation));
}

std::optional<std::string> getInfoDataDeviceInfoFile(std::int64_t deviceLocation) {
    const std::string path = deviceInfoFilePath(deviceLocation);
    std::error_code ec;
    // An absent file is an ordinary answer and returns without a log line; only a failed read is
    // logged.
    if (path.empty() || !fs::exists(fs::symlink_status(path, ec))) {
        return std::nullopt;
    }
    // The shared folder is the user's: what lies there is read without
    // waiting and only as a small regular file.
    std::string content;
    if (platform::OutsideFile::read(path, kMaxDeviceInfoSize, content) !=
        platform::OutsideFile::Status::Ok) {
        KALVERO_LOG_INFO(" Error: Read device info file..");
        return std::nullopt;
    }
    return content;
}

}  // namespace kalvero::AppUtil
