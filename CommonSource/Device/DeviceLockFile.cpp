#include "CommonSource/Device/DeviceLockFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "CommonSource/Device/DeviceWait.h"
#include "CommonSource/Utility/Logger.h"
#include "platform/core/Clock.h"
#include "platform/core/Folders.h"

namespace kalvero {
namespace {

// Which thread holds each location's in-process lock.
struct LocationOwners {
    std::mutex mutex;
    std::map<std::int64_t, std::thread::id> owners;
};

LocationOwners& locationOwners() {
    static LocationOwners instance;
    return instance;
}

enum class LocationTake { Taken, Nested, TimedOut };

bool heldByThisThread(std::int64_t location) {
    LocationOwners& registry = locationOwners();
    std::lock_guard lock(registry.mutex);
    const auto found = registry.owners.find(location);
    return found != registry.owners.end() && found->second == std::this_thread::get_id();
}

LocationTake takeLocation(std::int64_t location, double deadline) {
    if (heldByThisThread(location)) {
        return LocationTake::Nested;
    }
    LocationOwners& registry = locationOwners();
    const std::thread::id me = std::this_thread::get_id();
    const bool taken = DeviceWait::until(
        [&] {
            std::lock_guard lock(registry.mutex);
            return registry.owners.try_emplace(location, me).second;
        },
        std::min(DeviceLockFile::kWaitPasses * DeviceLockFile::kPassSeconds,
                 deadline - platform::Clock::now()));
    return taken ? LocationTake::Taken : LocationTake::TimedOut;
}

void releaseLocation(std::int64_t location) {
    LocationOwners& registry = locationOwners();
    {
        std::lock_guard lock(registry.mutex);
        registry.owners.erase(location);
    }
    DeviceWait::notify();
}

// Someone (this process through another open of the file, or another process)
// holds an flock on the marker. A marker that cannot even be opened counts as
// held, as its mere presence did before markers were locked. The folder is
// the user's: the marker is opened without waiting, in case it is a pipe.
bool markerHeld(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        return errno != ENOENT;
    }
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

}  // namespace

DeviceLockFile::DeviceLockFile(std::int64_t deviceLocation)
    : DeviceLockFile(kDevicePrefix, deviceLocation) {}

DeviceLockFile::DeviceLockFile(std::string filenamePrefix, std::int64_t deviceLocation)
    : filenamePrefix_(std::move(filenamePrefix)),
      deviceLocation_(deviceLocation),
      filePath_(namePath()) {}

DeviceLockFile::~DeviceLockFile() {
    unlockMarker();
    if (heldLocation_) {
        releaseLocation(*heldLocation_);
    }
}

std::optional<std::string> DeviceLockFile::folderPath() {
    const std::optional<std::string> shared = platform::Folders::sharedFolder();
    if (!shared) {
        return std::nullopt;
    }
    return *shared + "/" + kFolderName;
}

void DeviceLockFile::setFilenamePrefix(std::string prefix) {
    filenamePrefix_ = std::move(prefix);
    filePath_ = namePath();
}

void DeviceLockFile::setDeviceLocation(std::int64_t location) {
    deviceLocation_ = location;
    filePath_ = namePath();
}

std::optional<std::string> DeviceLockFile::namePath() const {
    const std::optional<std::string> folder = folderPath();
    if (!folder) {
        return std::nullopt;
    }
    return *folder + "/" + filenamePrefix_ + std::to_string(deviceLocation_);
}

void DeviceLockFile::deletefolder() {
    const std::optional<std::string> folder = folderPath();
    std::error_code error;
    if (!folder || !std::filesystem::exists(*folder, error)) {
        return;
    }
    std::filesystem::remove_all(*folder, error);
    if (error) {
        KALVERO_LOG_INFO(" Error: Device lock file remove");
    }
}

bool DeviceLockFile::lock(double deadline) {
    if (!usesLocationLock()) {
        return lockMarker(deadline);
    }
    switch (takeLocation(deviceLocation_, deadline)) {
        case LocationTake::Nested:
            KALVERO_LOG_INFO(" Error: Device lock already held by this thread");
            return false;
        case LocationTake::TimedOut:
            KALVERO_LOG_INFO(" Error: Device lock held by another thread");
            return false;
        case LocationTake::Taken:
            break;
    }
    heldLocation_ = deviceLocation_;
    if (!lockMarker(deadline)) {
        releaseLocation(*heldLocation_);
        heldLocation_.reset();
        return false;
    }
    return true;
}

void DeviceLockFile::unlock() {
    unlockMarker();
    if (heldLocation_) {
        releaseLocation(*heldLocation_);
        heldLocation_.reset();
    }
}

bool DeviceLockFile::isLock() const {
    const std::optional<std::string>& path = filePath();
    return path && markerHeld(*path);
}

std::optional<DeviceLockError> DeviceLockFile::wait(double deadline) {
    if (usesLocationLock() && heldByThisThread(deviceLocation_)) {
        KALVERO_LOG_INFO(" Error: Device lock already held by this thread");
        return DeviceLockError::LockStillPresent;
    }
    const std::optional<std::string>& path = filePath();
    if (!path || waitPasses([&] { return !markerHeld(*path); }, deadline)) {
        return std::nullopt;
    }
    return DeviceLockError::LockStillPresent;
}

bool DeviceLockFile::waitPasses(const std::function<bool()>& free, double deadline) {
    for (int pass = 0; pass < kWaitPasses; ++pass) {
        const double left = deadline - platform::Clock::now();
        if (DeviceWait::until(free, std::max(0.0, std::min(kPassSeconds, left)))) {
            return true;
        }
        if (left <= kPassSeconds) {
            KALVERO_LOG_INFO(" Error: Device lock waiting....");
            return false;
        }
        KALVERO_LOG_INFO(" Error: Device lock waiting....");
    }
    return false;
}

bool DeviceLockFile::lockMarker(double deadline) {
    if (markerFd_ >= 0) {
        return true;
    }
    const std::optional<std::string>& path = filePath();
    if (!path) {
        return true;
    }
    // Another process may have taken the marker between our wait() and now.
    Take outcome = Take::Busy;
    waitPasses(
        [&] {
            outcome = takeMarker(*path);
            return outcome != Take::Busy;
        },
        deadline);
    if (outcome == Take::Failed) {
        KALVERO_LOG_INFO(" Error: Device lock file create");
    }
    return outcome != Take::Busy;
}

DeviceLockFile::Take DeviceLockFile::takeMarker(const std::string& path) {
    // The usual case, nobody's marker there: a file of our own making that no
    // one else can have open, so it needs no further check.
    int fd = createMarker(path, O_EXCL);
    if (fd < 0 && errno == ENOENT) {
        // The last program to quit removes the folder, also while we run.
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
        fd = createMarker(path, O_EXCL);
    }
    const bool ours = fd >= 0;
    if (!ours && errno == EEXIST) {
        fd = createMarker(path, 0);
    }
    if (fd < 0) {
        return Take::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Take::Busy : Take::Failed;
    }
    // A marker left by someone else may have been removed by its holder
    // between our open and our flock; a lock on a removed file guards
    // nothing, so try again.
    struct stat opened {};
    if (!ours && (::fstat(fd, &opened) != 0 || opened.st_nlink == 0)) {
        ::close(fd);
        return Take::Busy;
    }
    markerFd_ = fd;
    markerPath_ = path;
    return Take::Taken;
}

int DeviceLockFile::createMarker(const std::string& path, int flags) {
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | flags, 0644);
}

void DeviceLockFile::unlockMarker() {
    if (markerFd_ < 0) {
        return;
    }
    // Remove the file before dropping the flock, so that a waiter never takes
    // a marker that is about to vanish.
    if (::unlink(markerPath_.c_str()) != 0 && errno != ENOENT) {
        KALVERO_LOG_INFO(" Error: Device lock file remove");
    }
    ::close(markerFd_);
    markerFd_ = -1;
}

}  // namespace kalvero
