#pragma once

#include <cstddef>
#include <string>

namespace kalvero::test {

// How often `line` occurs in captured log output.
inline std::size_t countLines(const std::string& text, const std::string& line) {
    std::size_t count = 0;
    for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace kalvero::test
