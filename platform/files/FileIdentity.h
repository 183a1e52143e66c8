#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

namespace kalvero::platform {

// A regular file as stat() tells it apart: device, inode, size, and the
// modification and status-change times to the nanosecond; with its
// permission bits, which a file written in its place keeps.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds
    std::int64_t changed = 0;   // nanoseconds
    std::uint32_t permissions = 0;

    bool operator==(const FileIdentity&) const = default;

    // The regular file at `path` (a link is not followed); none when there is none.
    static std::optional<FileIdentity> of(const std::string& path);
    // The file `found` describes; none unless it is a regular file.
    static std::optional<FileIdentity> of(const struct stat& found);
};

}  // namespace kalvero::platform
