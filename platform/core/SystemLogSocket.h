#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>

namespace kalvero::platform {

// One connection to the system log daemon (/dev/log), opened at the first
// line and kept for the life of the process. The C library's syslog() opens
// a fresh connection for every line while no daemon listens; here a failed
// connection is tried again at most once a second, and the lines in between
// are dropped as the C library drops them. A daemon that restarts is
// reconnected at the next line.
class SystemLogSocket {
  public:
    // The process's connection.
    static SystemLogSocket& shared();

    explicit SystemLogSocket(std::string socketPath);
    ~SystemLogSocket();
    SystemLogSocket(const SystemLogSocket&) = delete;
    SystemLogSocket& operator=(const SystemLogSocket&) = delete;

    // Sends `line` (formed only when a daemon listens) with notice priority of the user facility,
    // stamped and tagged with the program's name and process ID as syslog() does.
    void send(std::string_view line);

  private:
    bool connect();
    void disconnect();
    std::string datagram(std::string_view line) const;

    const std::string socketPath_;
    std::mutex mutex_;
    int fd_ = -1;
    int pid_ = 0;  // this process's, taken when the connection is made
    std::chrono::steady_clock::time_point nextTry_{};
};

}  // namespace kalvero::platform
