/*
 * Turns stat data into an identity; the overload taking a path only adds the lookup and leaves the
 * test for a regular file to the other.
 */
#include "platform/files/FileIdentity.h"

namespace kalvero::platform {

namespace {

constexpr std::int64_t kNanoseconds = 1'000'000'000;

}  // namespace

std::optional<FileIdentity> FileIdentity::of(const std::string& path) {
    struct stat found {};
    // lstat describes a link itself, so a link to a regular file yields none as well.
    if (::lstat(path.c_str(), &found) != 0) {
        return std::nullopt;
    }
    return of(found);
}

std::optional<FileIdentity> FileIdentity::of(const struct stat& found) {
    if (!S_ISREG(found.st_mode)) {
        return std::nullopt;
    }
    FileIdentity identity;
    identity.device = found.st_dev;
    identity.inode = found.st_ino;
    identity.size = found.st_size;
    // Seconds and nanoseconds become one count: 2 s and 5 ns give 2,000,000,005.
    identity.modified = found.st_mtim.tv_sec * kNanoseconds + found.st_mtim.tv_nsec;
    identity.changed = found.st_ctim.tv_sec * kNanoseconds + found.st_ctim.tv_nsec;
    identity.permissions = found.st_mode & 07777U;
    return identity;
}

}  // namespace kalvero::platform
