#pragma once

#include <sys/types.h>

#include <string>

namespace kalvero::devsim {

// A kalvero-devsim server run as a child process (for tests that need a
// second process to share the devices with). The socket goes under
// $XDG_RUNTIME_DIR, so each test has its own.
class ServerProcess {
  public:
    // `program`: the kalvero-devsim executable; `devicesFile` may be empty.
    ServerProcess(const std::string& program, const std::string& devicesFile);
    ~ServerProcess();  // stops the server
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // True once the server answers on its socket.
    bool running() const { return running_; }
    const std::string& socketPath() const { return socketPath_; }

  private:
    pid_t pid_ = -1;
    std::string socketPath_;
    bool running_ = false;
};

}  // namespace kalvero::devsim
