#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/TempFolder.h"

namespace kalvero::bench {

// Private HOME and XDG folders for this process and the programs it starts,
// removed with everything in them at the end. There is no session bus: a
// program tells a running copy by its lock file alone, so no other copy on the
// machine gets in the way. Real time: no time scale.
class PrivateFolders {
  public:
    PrivateFolders() {
        const std::string root = root_.path();
        for (const char* sub : {"home", "data", "dirs", "config", "cache", "run"}) {
            std::filesystem::create_directories(root + "/" + sub);
        }
        std::filesystem::permissions(root + "/run", std::filesystem::perms::owner_all);
        ::setenv("HOME", (root + "/home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (root + "/dirs").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (root + "/run").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        ::unsetenv("KALVERO_TIME_SCALE");
    }

    bool ok() const { return root_.valid(); }
    const std::string& path() const { return root_.path(); }

  private:
    platform::TempFolder root_;
};

}  // namespace kalvero::bench
