#pragma once

#include <string>
#include <vector>

#include "platform/files/ZipArchive.h"

namespace kalvero::platform {

// Builds a zip archive in memory: every member deflated, at the root, its
// name marked as UTF-8 when it is not plain ASCII, stamped with the current
// local time. Each thread keeps one compressor and resets it per member, so
// writing many small archives costs no set-up per member.
class ZipWriter {
  public:
    ZipWriter() = delete;

    // False with a reason in `error` when two members share a name or the
    // members do not fit a zip archive without its 64-bit extensions.
    static bool build(const std::vector<ZipArchive::Member>& members, std::string& out,
                      std::string& error);
};

}  // namespace kalvero::platform
