#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/files/FileIdentity.h"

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
    // Which file stood there: device, inode, size, times and permissions.
    using Identity = platform::FileIdentity;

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
