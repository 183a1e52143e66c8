#pragma once

#include <string>
#include <string_view>

namespace kalvero::platform {

// Replaces a file as a whole: the bytes go to a new file beside the target,
// which is flushed and then renamed over it. A failure at any step leaves the
// old file exactly as it was.
class AtomicFile {
  public:
    // False with a reason in `error` when the file could not be replaced.
    static bool write(const std::string& path, std::string_view bytes, std::string& error);
};

}  // namespace kalvero::platform
