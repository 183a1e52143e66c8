#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kalvero {

// One memory dump of a simulated keyboard: a text file with one record per
// line; a line of at least 34 comma-separated fields holds 32 bytes in fields
// 2 to 33, in hexadecimal (a field that is not hexadecimal is left out).
class DummyMemMap {
  public:
    std::string memFilePath;
    std::vector<std::vector<std::uint8_t>> memRecords;

    // Replaces memRecords by the file's records; when the file cannot be read
    // as UTF-8 text it says so on the standard output and keeps the records.
    void loadRomFile();
};

}  // namespace kalvero
