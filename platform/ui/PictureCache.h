#pragma once

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace kalvero::platform {

// Pictures read from files, kept decoded while their files stay as they were:
// a file is read again once its size or modification time changes, so a
// picture the user replaces shows at the next load.
class PictureCache {
  public:
    // The picture of the file at `path` as ImageLibrary::load reads it; none
    // when the file is missing or unreadable.
    std::optional<QImage> load(const std::string& path);

  private:
    struct Entry {
        std::filesystem::file_time_type modified;
        std::uintmax_t size = 0;
        std::optional<QImage> picture;
    };
    std::map<std::string, Entry> entries_;
};

}  // namespace kalvero::platform
