#include "CommonSource/XML/SettingsFileMemory.h"

#include <sys/stat.h>

namespace kalvero {
namespace {

constexpr std::int64_t kNanoseconds = 1'000'000'000;

std::string keyOf(const std::string& path, const std::string& member) {
    return path + '\0' + member;
}

}  // namespace

std::optional<SettingsFileMemory::Identity> SettingsFileMemory::Identity::of(
    const std::string& path) {
    struct stat found {};
    if (::lstat(path.c_str(), &found) != 0 || !S_ISREG(found.st_mode)) {
        return std::nullopt;
    }
    Identity identity;
    identity.device = found.st_dev;
    identity.inode = found.st_ino;
    identity.size = found.st_size;
    identity.modified = found.st_mtim.tv_sec * kNanoseconds + found.st_mtim.tv_nsec;
    identity.changed = found.st_ctim.tv_sec * kNanoseconds + found.st_ctim.tv_nsec;
    return identity;
}

SettingsFileMemory& SettingsFileMemory::shared() {
    static SettingsFileMemory memory;
    return memory;
}

void SettingsFileMemory::remember(const std::string& path, const std::string& member,
                                  const Identity& identity, bool readable) {
    std::lock_guard lock(mutex_);
    entries_[keyOf(path, member)] = Entry{identity, readable};
}

void SettingsFileMemory::forget(const std::string& path, const std::string& member) {
    std::lock_guard lock(mutex_);
    entries_.erase(keyOf(path, member));
}

std::optional<bool> SettingsFileMemory::readable(const std::string& path, const std::string& member,
                                                 const Identity& identity) const {
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(keyOf(path, member));
    if (found == entries_.end() || found->second.identity != identity) {
        return std::nullopt;
    }
    return found->second.readable;
}

}  // namespace kalvero
