#pragma once

#include <cstdio>
#include <iostream>
#include <string>

namespace kalvero::test {

// For the tests' second programs: tells the starting test what this program
// took (one line on the standard output), then keeps it until the test closes
// the program's standard input.
inline int holdUntilInputCloses(const std::string& answer) {
    std::printf("%s\n", answer.c_str());
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}

}  // namespace kalvero::test
