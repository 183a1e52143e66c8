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
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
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

// What this process has learned of the folders it writes in, so that a save
// repeated in the same folder asks neither again. Either fact may be
// forgotten at any time: that costs one more look, never safety.
//
// - The longest name a folder takes belongs to its file system. Should
//   another file system with shorter names be mounted there later, creating
//   the temporary file fails with ENAMETOOLONG and the folder is asked again.
// - The sweep of a target's leftovers is done once per process. A leftover
//   comes only from a writer that died between creating its file and renaming
//   it (a writer that fails removes its own file, even when unwinding), so
//   this process leaves none while it lives, and another program's writer
//   killed later leaves its file until the next process to write the target
//   starts, the killed program's own next start among them. Leftovers only
//   take room: their names never collide with a new one and no reader looks
//   at them. A folder removed and made again simply starts empty.
class FolderFacts {
  public:
    static FolderFacts& shared() {
        static FolderFacts facts;
        return facts;
    }

    // The longest name `folder` takes (255 where it does not say).
    std::size_t longestName(const std::string& folder) {
        {
            std::lock_guard lock(mutex_);
            if (const auto found = longest_.find(folder); found != longest_.end()) {
                return found->second;
            }
        }
        const long asked = ::pathconf(folder.c_str(), _PC_NAME_MAX);
        const std::size_t longest = asked > 0 ? static_cast<std::size_t>(asked) : 255;
        std::lock_guard lock(mutex_);
        makeRoom();
        longest_[folder] = longest;
        return longest;
    }

    void forgetLongestName(const std::string& folder) {
        std::lock_guard lock(mutex_);
        longest_.erase(folder);
    }

    bool swept(const std::string& folder, const std::string& prefix) {
        std::lock_guard lock(mutex_);
        return swept_.contains(folder + '/' + prefix);
    }

    void markSwept(const std::string& folder, const std::string& prefix) {
        std::lock_guard lock(mutex_);
        makeRoom();
        swept_.insert(folder + '/' + prefix);
    }

  private:
    // A program writes in a handful of folders; one that writes in very many
    // starts over rather than growing without end.
    static constexpr std::size_t kMostFacts = 256;

    void makeRoom() {
        if (longest_.size() + swept_.size() >= kMostFacts) {
            longest_.clear();
            swept_.clear();
        }
    }

    std::mutex mutex_;
    std::map<std::string, std::size_t> longest_;
    std::set<std::string> swept_;
};

// What every temporary name for `name` starts with: "." and the name, cut at
// a character boundary so that the whole temporary name fits `longest`.
std::string tempPrefix(const std::string& name, std::size_t longest) {
    const std::size_t fixed = 1 + kTempMark.size() + kSuffixLength;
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

// Whether `path` still names the file open as `fd`, described as `opened`.
bool stillNamed(int fd, const std::string& path, struct stat& opened) {
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Removes the temporary files of `prefix` in `folder` that no writer holds:
// their writer died before renaming them. A live writer holds its lock from
// before its file may be taken for a leftover until after it is renamed.
// False when the folder could not be listed.
bool removeLeftovers(const std::string& folder, const std::string& prefix) {
    std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), &::closedir);
    if (!listing) {
        return false;
    }
    while (const dirent* entry = ::readdir(listing.get())) {
        if (!isTempName(entry->d_name, prefix)) {
            continue;
        }
        const std::string path = folder + "/" + entry->d_name;
        FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat info {};
        if (fd.get() >= 0 && ::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 && stillNamed(fd.get(), path, info)) {
            ::unlink(path.c_str());
        }
    }
    return true;
}

// The new file beside the target, locked by this writer; removed unless it
// was renamed, so that a writer that fails, or unwinds, leaves nothing.
struct TempFile {
    std::string path;
    FileDescriptor fd;
    struct stat created {};
    bool renamed = false;

    TempFile() = default;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        if (fd.get() >= 0 && !renamed) {
            ::unlink(path.c_str());
        }
    }
};

// Creates and locks a new file of `prefix` in `folder`; the umask applies as
// to any new file. The lock is taken before the file is used, and a file
// that another writer's clean-up took for a leftover in between is given up
// (one that could not be locked is removed).
bool createSibling(const std::string& folder, const std::string& prefix, TempFile& temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp.path = folder + "/" + prefix + randomSuffix();
        FileDescriptor fd(
            ::open(temp.path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
        if (fd.get() < 0) {
            if (errno != EEXIST) {
                return false;
            }
            continue;
        }
        const bool locked = ::flock(fd.get(), LOCK_EX) == 0;
        if (stillNamed(fd.get(), temp.path, temp.created)) {
            if (locked) {
                temp.fd = std::move(fd);
                return true;
            }
            ::unlink(temp.path.c_str());  // ours, but it could not be locked
        }
    }
    errno = EEXIST;
    return false;
}

// Creates the new file for `name` in `folder`, its name fitted to the
// folder, after sweeping the target's leftovers (once per process).
bool createFitted(const std::string& folder, const std::string& name, TempFile& temp) {
    FolderFacts& facts = FolderFacts::shared();
    const std::string prefix = tempPrefix(name, facts.longestName(folder));
    if (!facts.swept(folder, prefix) && removeLeftovers(folder, prefix)) {
        facts.markSwept(folder, prefix);
    }
    return createSibling(folder, prefix, temp);
}

// The permissions the new file keeps: those of the file it replaces.
std::optional<std::uint32_t> keptPermissions(const std::string& path,
                                             const std::optional<FileIdentity>& replaced) {
    if (replaced) {
        return replaced->permissions;
    }
    struct stat old {};
    if (::stat(path.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) {
        return std::nullopt;
    }
    return old.st_mode & 07777U;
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

bool AtomicFile::write(const std::string& path, std::string_view bytes, std::string& error,
                       const std::optional<FileIdentity>& replaced) {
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
    TempFile temp;
    if (!createFitted(folder, name, temp) && errno == ENAMETOOLONG) {
        // The folder's longest name was learned before something else was
        // mounted there; ask again.
        FolderFacts::shared().forgetLongestName(folder);
        createFitted(folder, name, temp);
    }
    if (temp.fd.get() < 0) {
        error = systemError("cannot create a file beside", path);
        return false;
    }
    const std::optional<std::uint32_t> permissions = keptPermissions(path, replaced);
    if (permissions && *permissions != (temp.created.st_mode & 07777U)) {
        ::fchmod(temp.fd.get(), *permissions);
    }
    if (!writeAll(temp.fd.get(), bytes) || ::fsync(temp.fd.get()) != 0) {
        error = systemError("cannot write", temp.path);
        return false;
    }
    // The lock is held until the file has its final name.
    if (::rename(temp.path.c_str(), path.c_str()) != 0) {
        error = systemError("cannot replace", path);
        return false;
    }
    temp.renamed = true;
    return true;
}

}  // namespace kalvero::platform
