#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "CommonSource/Device/DeviceLockError.h"

namespace kalvero {

// The marker file that tells the suite's programs a device is in use:
// <shared folder>/.lockDevices/<prefix><location>. The holder keeps an flock on
// the file from lock() to unlock(); the kernel drops it when the holder dies,
// so a marker that nobody holds is a leftover and blocks no one.
//
// The device lock (prefix ".lock_device_") is also an in-process lock of the
// location, so that two threads of one program never talk to a device at once.
class DeviceLockFile {
  public:
    static constexpr const char* kDevicePrefix = ".lock_device_";
    static constexpr const char* kFolderName = ".lockDevices";
    // wait() tests the marker for up to kWaitPasses passes of kPassSeconds each.
    static constexpr int kWaitPasses = 20;
    static constexpr double kPassSeconds = 2.0;
    // No deadline of the caller's own: each wait takes its full passes.
    static constexpr double kNoDeadline = std::numeric_limits<double>::infinity();

    explicit DeviceLockFile(std::int64_t deviceLocation);
    virtual ~DeviceLockFile();
    DeviceLockFile(const DeviceLockFile&) = delete;
    DeviceLockFile& operator=(const DeviceLockFile&) = delete;

    const std::string& filenamePrefix() const { return filenamePrefix_; }
    void setFilenamePrefix(std::string prefix);
    std::int64_t deviceLocation() const { return deviceLocation_; }
    void setDeviceLocation(std::int64_t location);

    // Removes the whole lock folder (when the last of the programs quits).
    static void deletefolder();

    // Takes the in-process lock of the location, then creates and holds the
    // marker. False when the device stays held by another thread or process
    // beyond the lock wait, or when this thread already holds the location (a
    // nested transaction could only deadlock). Failing to create the folder or
    // file is logged and still counts as taken: the command goes ahead. The
    // waits end at `deadline` (platform::Clock time) at the latest.
    bool lock(double deadline = kNoDeadline);
    // Removes the marker, then releases what lock() took.
    void unlock();
    // The marker exists and a live process holds it.
    bool isLock() const;
    // This object holds the marker (lock() also succeeds when the marker
    // could not be made).
    bool holdsMarker() const { return markerFd_ >= 0; }
    // Waits while someone else holds the marker; the error when they still do
    // after the last pass, and at once when this thread itself holds the
    // location (nothing it waits for could then happen). The passes end at
    // `deadline` (platform::Clock time) at the latest.
    std::optional<DeviceLockError> wait(double deadline = kNoDeadline);

    static std::optional<std::string> folderPath();
    // The marker's path, named when the object is made (or its name changed):
    // none without a user folder.
    const std::optional<std::string>& filePath() const { return filePath_; }

  protected:
    DeviceLockFile(std::string filenamePrefix, std::int64_t deviceLocation);

    // Whether this lock takes the in-process lock of its location.
    virtual bool usesLocationLock() const { return true; }

  private:
    // The marker alone, without the in-process lock.
    bool lockMarker(double deadline);
    void unlockMarker();
    enum class Take { Taken, Busy, Failed };
    Take takeMarker(const std::string& path);
    // Opens the marker at `path`, made when missing; `flags` adds to the open's flags.
    static int createMarker(const std::string& path, int flags);
    // Passes of the lock wait until `free` holds; false when it never did by
    // the last pass or by `deadline`.
    static bool waitPasses(const std::function<bool()>& free, double deadline);

    // The marker's path from the user folder, the prefix and the location.
    std::optional<std::string> namePath() const;

    std::string filenamePrefix_;
    std::int64_t deviceLocation_;
    std::optional<std::string> filePath_;
    int markerFd_ = -1;  // open and flocked while this object holds the marker
    std::string markerPath_;
    std::optional<std::int64_t> heldLocation_;  // the in-process lock lock() took
};

}  // namespace kalvero
