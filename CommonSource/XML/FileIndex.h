#pragma once

#include <string>
#include <vector>

namespace kalvero {

// The index of a profile archive: every member but "index.xml" itself, by
// name, with its sign.
class FileIndex {
  public:
    class FileIndexEntry {
      public:
        std::string name;
        std::string sign;
    };

    std::vector<FileIndexEntry> fileIndexEntry;

    // The entries with their names and signs, for diagnostics.
    std::string description() const;
};

}  // namespace kalvero
