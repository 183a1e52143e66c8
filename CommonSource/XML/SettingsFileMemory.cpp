/*
 * Keeps, per path and member, the last file identity read and whether the read succeeded. Each
 * access to the map holds the mutex, so threads can share the one instance.
 */
#include "CommonSource/XML/SettingsFileMemory.h"

namespace kalvero {
namespace {

std::string keyOf(const std::string& path, const std::string& member) {
    // A path cannot contain a NUL, so the separator keeps "a" with "bc" apart from "ab" with "c".
    return path + '\0' + member;
}

}  // namespace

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
    // Another identity means the file was replaced since, so the old answer no longer counts.
    if (found == entries_.end() || found->second.identity != identity) {
        return std::nullopt;
    }
    return found->second.readable;
}

}  // namespace kalvero
