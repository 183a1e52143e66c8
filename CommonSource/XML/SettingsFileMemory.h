#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace kalvero {

// What this program last read of each settings file: which file stood there
// and whether its member read whole. Saving asks it whether the file it
// writes over is one the program could not read, instead of reading and
// parsing the file again; the hub rewrites these files while the programs
// run, so the answer holds only while the very file read still stands there.
// The suite's writers always put a new file (a new inode) in place; only a
// rewrite in place that keeps the size, within one tick of a file system
// that stamps times coarsely, could pass unseen.
class SettingsFileMemory {
  public:
    // A file as stat() tells it apart: device, inode, size, and the
    // modification and status-change times to the nanosecond.
    struct Identity {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modified = 0;  // nanoseconds
        std::int64_t changed = 0;   // nanoseconds
        bool operator==(const Identity&) const = default;
        // The regular file at `path` (a link is not followed); none when
        // there is none.
        static std::optional<Identity> of(const std::string& path);
    };

    // The program's memory.
    static SettingsFileMemory& shared();

    // The member `member` of the file `identity` at `path` read whole, or not.
    void remember(const std::string& path, const std::string& member, const Identity& identity,
                  bool readable);
    void forget(const std::string& path, const std::string& member);
    // Whether the member read whole, when the file read is the one that
    // stands there now as `identity`; none when unsure.
    std::optional<bool> readable(const std::string& path, const std::string& member,
                                 const Identity& identity) const;

  private:
    struct Entry {
        Identity identity;
        bool readable = false;
    };
    mutable std::mutex mutex_;
    std::map<std::string, Entry> entries_;  // by path and member
};

}  // namespace kalvero
