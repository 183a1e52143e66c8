#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/files/FileIdentity.h"

namespace kalvero::platform {

// Replaces a file as a whole: the bytes go to a new file beside the target,
// which is flushed and then renamed over it. A failure at any step leaves the
// old file exactly as it was.
//
// The file beside the target is named ".<name>.tmp-XXXXXXXX" (the name cut
// short when the whole would be longer than the folder allows) and is locked
// (flock) by its writer from its creation until it has been renamed. A file
// of that form that nobody holds locked was left by a writer that died; the
// first write of the same target in each process removes it.
class AtomicFile {
  public:
    // False with a reason in `error` when the file could not be replaced.
    // A path holding a NUL byte names no file and is refused. The new file
    // keeps the permissions of the file it replaces: `replaced`, when the
    // caller has just looked at the file there (FileIdentity::of), else the
    // file there (a link followed) as looked at here.
    static bool write(const std::string& path, std::string_view bytes, std::string& error,
                      const std::optional<FileIdentity>& replaced = std::nullopt);
};

}  // namespace kalvero::platform
