#include "platform/files/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <utility>

#include "platform/files/FileDescriptor.h"

namespace kalvero::platform {

namespace {

constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kSuffixLength = 8;
constexpr std::string_view kSuffixLetters = "abcdefghijklmnopqrstuvwxyz0123456789";

std::string systemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

std::string randomSuffix() {
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kSuffixLetters.size() - 1);
    std::string suffix;
    for (std::size_t i = 0; i < kSuffixLength; ++i) {
        suffix += kSuffixLetters[pick(generator)];
    }
    return suffix;
}

// The longest name the folder takes (255 where it does not say).
std::size_t longestName(const std::string& folder) {
    const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return longest > 0 ? static_cast<std::size_t>(longest) : 255;
}

// What every temporary name for `name` starts with: "." and the name, cut at
// a character boundary so that the whole temporary name fits the folder.
std::string tempPrefix(const std::string& folder, const std::string& name) {
    const std::size_t fixed = 1 + kTempMark.size() + kSuffixLength;
    const std::size_t longest = longestName(folder);
    std::size_t keep = std::min(name.size(), longest > fixed ? longest - fixed : 1);
    while (keep > 1 && keep < name.size() &&
           (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) {
        --keep;
    }
    std::string prefix = ".";
    prefix.append(name, 0, keep).append(kTempMark);
    return prefix;
}

bool isTempName(std::string_view entry, std::string_view prefix) {
    if (entry.size() != prefix.size() + kSuffixLength || entry.substr(0, prefix.size()) != prefix) {
        return false;
    }
    return entry.substr(prefix.size()).find_first_not_of(kSuffixLetters) == std::string_view::npos;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `path` still names the file open as `fd`.
bool stillNamed(int fd, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           sameFile(opened, named);
}

// Removes the temporary files of `prefix` in `folder` that no writer holds:
// their writer died before renaming them. A live writer holds its lock from
// before its file may be taken for a leftover until after it is renamed.
void removeLeftovers(const std::string& folder, const std::string& prefix) {
    std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), &::closedir);
    if (!listing) {
        return;
    }
    while (const dirent* entry = ::readdir(listing.get())) {
        if (!isTempName(entry->d_name, prefix)) {
            continue;
        }
        const std::string path = folder + "/" + entry->d_name;
        FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat info {};
        if (fd.get() >= 0 && ::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 && stillNamed(fd.get(), path)) {
            ::unlink(path.c_str());
        }
    }
}

// Creates and locks a new file beside the target; the umask applies as to
// any new file. The lock is taken before the file is used, and a file that
// another writer's clean-up took for a leftover in between is given up.
int createSibling(const std::string& folder, const std::string& prefix, std::string& tempPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = folder + "/" + prefix + randomSuffix();
        FileDescriptor fd(
            ::open(tempPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
        if (fd.get() < 0) {
            if (errno != EEXIST) {
                return -1;
            }
            continue;
        }
        if (::flock(fd.get(), LOCK_EX) == 0 && stillNamed(fd.get(), tempPath)) {
            return fd.release();
        }
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

bool AtomicFile::write(const std::string& path, std::string_view bytes, std::string& error) {
    if (path.find('\0') != std::string::npos) {
        error = "a file name cannot hold a NUL byte";
        return false;
    }
    const std::filesystem::path target(path);
    const std::string name = target.filename().string();
    if (name.empty() || name == "." || name == "..") {
        error = "not a file path: " + path;
        return false;
    }
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
    const std::string prefix = tempPrefix(folder, name);
    removeLeftovers(folder, prefix);
    std::string tempPath;
    FileDescriptor fd(createSibling(folder, prefix, tempPath));
    if (fd.get() < 0) {
        error = systemError("cannot create a file beside", path);
        return false;
    }
    struct stat old {};
    // A replaced file keeps its permissions.
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        ::fchmod(fd.get(), old.st_mode & 07777);
    }
    if (!writeAll(fd.get(), bytes) || ::fsync(fd.get()) != 0) {
        error = systemError("cannot write", tempPath);
        ::unlink(tempPath.c_str());
        return false;
    }
    // The lock is held until the file has its final name.
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        error = systemError("cannot replace", path);
        ::unlink(tempPath.c_str());
        return false;
    }
    return true;
}

}  // namespace kalvero::platform
