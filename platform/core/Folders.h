#pragma once

#include <optional>
#include <string>

namespace kalvero::platform {

// Where the programs keep and find their files. Paths carry no trailing "/".
class Folders {
  public:
    // The user's application-support folder ($XDG_DATA_HOME, else ~/.local/share);
    // none when it cannot be determined.
    static std::optional<std::string> userApplicationSupport();
    // The folder the three programs share: userApplicationSupport() + "/Danovik/KALVERO_Software".
    static std::optional<std::string> sharedFolder();
    // The computer-wide application-support folder for the suite: the first
    // entry of $XDG_DATA_DIRS (default /usr/local/share) + "/Danovik/KALVERO_Software".
    static std::string computerSharedFolder();
    // The older program's own folders: userApplicationSupport() + "/Danovik/KALVERO"
    // (its settings) and the computer-wide one (the definitions it scans).
    static std::optional<std::string> olderProgramFolder();
    static std::string olderComputerFolder();
    // The user's documents folder.
    static std::string documents();
    // The programs' resources: $KALVERO_RESOURCES, else ../share/kalvero beside
    // the executable, else the build tree's generated resources.
    static std::optional<std::string> resources();
    // Folder of the running executable.
    static std::string executableFolder();

  private:
    // The first entry of $XDG_DATA_DIRS, default /usr/local/share.
    static std::string computerDataFolder();
};

}  // namespace kalvero::platform
