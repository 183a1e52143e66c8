#pragma once

#include <string>
#include <vector>

namespace kalvero::platform {

// Starts the suite's other programs by their installed paths, as a user
// would: a detached process from an argument vector, never through a shell.
class ProgramLauncher {
  public:
    static constexpr const char* kQ3 = "kalvero-q3";
    static constexpr const char* kQ2 = "kalvero-q2";

    // Where the program `name` is installed: $KALVERO_BIN_DIR when set, else
    // the folder of the running executable.
    static std::string programPath(const std::string& name);
    // Whether a program is installed at `path`: an executable regular file.
    static bool exists(const std::string& path);
    // Starts the program at `path`; false when it could not be started.
    static bool launch(const std::string& path, const std::vector<std::string>& arguments = {});
};

}  // namespace kalvero::platform
