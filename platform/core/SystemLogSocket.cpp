/*
 * Sends log lines as datagrams to a local Unix socket, connecting at the first line and keeping
 * the connection. send() holds the mutex throughout, so connect(), datagram() and disconnect()
 * take no lock when it calls them. A line that cannot be delivered is dropped without telling the
 * caller.
 */
#include "platform/core/SystemLogSocket.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <syslog.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace kalvero::platform {
namespace {

constexpr const char* kDaemonSocket = "/dev/log";
constexpr auto kRetrySpacing = std::chrono::seconds(1);

}  // namespace

SystemLogSocket& SystemLogSocket::shared() {
    static SystemLogSocket instance(kDaemonSocket);
    return instance;
}

SystemLogSocket::SystemLogSocket(std::string socketPath) : socketPath_(std::move(socketPath)) {}

SystemLogSocket::~SystemLogSocket() {
    disconnect();
}

void SystemLogSocket::send(std::string_view line) {
    std::lock_guard lock(mutex_);
    std::string text;
    for (int pass = 0; pass < 2; ++pass) {
        if (fd_ < 0 && !connect()) {
            return;
        }
        // Built after connect(), which stores the pid the text carries, and reused in the second
        // pass.
        if (text.empty()) {
            text = datagram(line);
        }
        if (::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) >= 0) {
            return;
        }
        // The daemon went away or restarted: one fresh connection, at once.
        disconnect();
        // Lifts the retry spacing, which would otherwise refuse the second pass a connection
        // within the same second.
        nextTry_ = {};
    }
}

bool SystemLogSocket::connect() {
    const auto now = std::chrono::steady_clock::now();
    if (now < nextTry_) {
        return false;
    }
    // Set before the attempt, so failures count too: without a daemon, a burst of lines costs one
    // attempt a second.
    nextTry_ = now + kRetrySpacing;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The closing zero must fit too: a sun_path of 108 bytes takes at most 107 characters.
    if (socketPath_.size() >= sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path, socketPath_.c_str(), socketPath_.size() + 1);
    fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        return false;
    }
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        disconnect();
        return false;
    }
    pid_ = ::getpid();
    return true;
}

void SystemLogSocket::disconnect() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

std::string SystemLogSocket::datagram(std::string_view line) const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[32] = "";
    // If the conversion fails, the stamp stays empty and the line is still sent.
    if (::localtime_r(&now, &local) != nullptr) {
        std::strftime(stamp, sizeof(stamp), "%h %e %T", &local);
    }
    std::string text = "<";
    // LOG_USER (8) and LOG_NOTICE (5) combine to 13, so the text starts with "<13>".
    text.append(std::to_string(LOG_USER | LOG_NOTICE)).append(">").append(stamp).append(" ");
    text.append(program_invocation_short_name).append("[").append(std::to_string(pid_));
    text.append("]: ").append(line);
    return text;
}

}  // namespace kalvero::platform
