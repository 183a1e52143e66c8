/*
 * Carries newline-terminated lines over a stream socket that it owns and closes. Senders share
 * sendMutex_, so the bytes of one call stay together. Reading has no lock: fill() appends what
 * arrives to buffer_, takeLine() cuts whole lines off its front, and readLine() alternates the two
 * until it has a line, an error or the end.
 */
#include "platform/hid/UnixLineSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kalvero::platform {

namespace {

// Why the last send failed, from errno.
std::string sendFailure() {
    return std::string("send: ") + std::strerror(errno);
}

}  // namespace

UnixLineSocket::UnixLineSocket(int fd) : fd_(fd) {
    // A peer that stops reading must not block our writers for ever.
    timeval timeout{kSendTimeoutSeconds, 0};
    setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

UnixLineSocket::~UnixLineSocket() {
    ::close(fd_);
}

std::unique_ptr<UnixLineSocket> UnixLineSocket::connect(const std::string& path,
                                                        std::string& error) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path also has to hold the closing null, so a path exactly as long as the array is
    // refused. With the 108 bytes of Linux the longest path is 107.
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        error = "socket path is empty or too long: " + path;
        return nullptr;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return nullptr;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error = "cannot connect to " + path + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<UnixLineSocket>(fd);
}

bool UnixLineSocket::sendLine(std::string_view line) {
    std::string data;
    data.reserve(line.size() + 1);
    data.append(line);
    // The line and its end go out as one block under one lock; sent separately, another thread's
    // bytes could land between them.
    data.push_back('\n');
    std::string error;
    return sendLines(data, error);
}

bool UnixLineSocket::sendLines(std::string_view bytes, std::string& error) {
    std::lock_guard lock(sendMutex_);
    std::size_t sent = 0;
    // A stream socket may take only part of the block. If 100 bytes are given and 60 are taken,
    // the next turn sends the 40 from offset 60.
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // This socket blocks, so these codes mean that the send timeout set in the constructor ran
        // out. The timeout applies to each send call, and a peer that keeps taking bytes gets a
        // new wait each time.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            error = "the peer took nothing for " + std::to_string(kSendTimeoutSeconds) + " s";
            return false;
        }
        if (n <= 0) {
            error = sendFailure();
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::size_t> UnixLineSocket::sendAvailable(std::string_view bytes,
                                                         std::string& error) {
    std::lock_guard lock(sendMutex_);
    while (true) {
        // MSG_NOSIGNAL turns a vanished peer into an EPIPE error; without it the SIGPIPE signal
        // would end the process by default.
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n >= 0) {
            return static_cast<std::size_t>(n);
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return 0;
        }
        if (errno != EINTR) {
            error = sendFailure();
            return std::nullopt;
        }
    }
}

std::optional<std::string> UnixLineSocket::readLine(std::string& error) {
    error.clear();
    while (true) {
        // The buffer is tried before the socket, since one read may have brought several lines.
        // Waiting first could block while a complete line is already here.
        if (auto line = takeLine(error); line || !error.empty()) {
            return line;
        }
        switch (fill(-1, error)) {
            case Fill::Data:
            // An interrupted wait also ends up here, and the loop simply waits again.
            case Fill::Nothing:
                break;
            case Fill::End:
                // Bytes left over at the end have no newline, so they are reported as an error and
                // not returned as a line.
                if (!buffer_.empty()) {
                    error = "connection ended inside a line";
                }
                return std::nullopt;
            case Fill::Failed:
                return std::nullopt;
        }
    }
}

std::optional<std::string> UnixLineSocket::takeLine(std::string& error) {
    const std::size_t end = buffer_.find('\n', scanned_);
    // Covers both cases: npos is larger than any limit, so an unfinished line fails once the
    // buffer exceeds kMaxLine, and a finished one fails when its newline lies beyond it. Exactly
    // 16384 bytes before the newline still pass. The buffer is left as it is, so later calls fail
    // as well.
    if (end > kMaxLine && buffer_.size() > kMaxLine) {
        error = "line longer than " + std::to_string(kMaxLine) + " bytes";
        return std::nullopt;
    }
    if (end == std::string::npos) {
        // These bytes hold no newline, so the next search starts behind them and a long line
        // arriving in pieces is not scanned again from the start.
        scanned_ = buffer_.size();
        return std::nullopt;
    }
    std::string line = buffer_.substr(0, end);
    buffer_.erase(0, end + 1);
    scanned_ = 0;
    // Accepts "\r\n" too: from "ab\r\ncd" the newline is at 3, "ab" is returned and "cd" stays in
    // the buffer.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

bool UnixLineSocket::waitReadable(int milliseconds) const {
    pollfd entry{fd_, POLLIN, 0};
    return ::poll(&entry, 1, milliseconds) > 0;
}

UnixLineSocket::Fill UnixLineSocket::fill(int milliseconds, std::string& error) {
    if (!waitReadable(milliseconds)) {
        return Fill::Nothing;
    }
    char chunk[4096];
    // Does not block even if the bytes announced by the poll are gone by now; that case comes back
    // as Nothing.
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n > 0) {
        buffer_.append(chunk, static_cast<std::size_t>(n));
        return Fill::Data;
    }
    if (n == 0) {
        return Fill::End;
    }
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) {
        return Fill::Nothing;
    }
    error = std::string("read: ") + std::strerror(errno);
    return Fill::Failed;
}

// The descriptor stays open until the destructor, so its number cannot be reused while a reader is
// still blocked on it.
void UnixLineSocket::shutdown() {
    ::shutdown(fd_, SHUT_RDWR);
}

}  // namespace kalvero::platform
