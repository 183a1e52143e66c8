#include "platform/ui/PictureCache.h"

#include <system_error>

#include "platform/ui/ImageLibrary.h"

namespace kalvero::platform {

namespace {

// A view shows a handful of pictures at a time; beyond that the cache only
// holds pictures of keyboards no longer shown.
constexpr std::size_t kMostEntries = 16;

}  // namespace

std::optional<QImage> PictureCache::load(const std::string& path) {
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(path, error);
    const auto size = error ? 0 : std::filesystem::file_size(path, error);
    if (error) {
        entries_.erase(path);
        return std::nullopt;
    }
    const auto found = entries_.find(path);
    if (found != entries_.end() && found->second.modified == modified &&
        found->second.size == size) {
        return found->second.picture;
    }
    if (found == entries_.end() && entries_.size() >= kMostEntries) {
        entries_.clear();
    }
    auto picture = ImageLibrary::load(path);
    entries_[path] = Entry{modified, size, picture};
    return picture;
}

}  // namespace kalvero::platform
