#include "devsim/SocketServer.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kalvero::devsim {

using platform::UnixLineSocket;

SocketServer::SocketServer(std::shared_ptr<DeviceServer> server) : server_(std::move(server)) {}

SocketServer::~SocketServer() {
    stop();
}

bool SocketServer::listen(const std::string& path, std::string& error) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        error = "socket path is empty or too long: " + path;
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    std::string probeError;
    if (UnixLineSocket::connect(path, probeError)) {
        error = "a device simulator already serves " + path;
        return false;
    }
    ::unlink(path.c_str());  // a socket file left by a server that is gone
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const mode_t oldMask = ::umask(0077);
    const bool bound = listenFd_ >= 0 && ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address),
                                                sizeof address) == 0;
    ::umask(oldMask);
    if (!bound || ::listen(listenFd_, 16) != 0 || !stop_.valid()) {
        error = "cannot serve " + path + ": " + std::strerror(errno);
        if (listenFd_ >= 0) {
            ::close(listenFd_);
            listenFd_ = -1;
        }
        return false;
    }
    path_ = path;
    acceptor_ = std::thread([this] { accept(); });
    return true;
}

void SocketServer::stop() {
    if (!acceptor_.joinable()) {
        return;
    }
    stop_.stop();
    acceptor_.join();
    {
        std::lock_guard lock(connectionsMutex_);
        for (Connection& connection : connections_) {
            connection.socket->shutdown();
        }
    }
    for (Connection& connection : connections_) {
        connection.thread.join();
    }
    connections_.clear();
    ::close(listenFd_);
    listenFd_ = -1;
    ::unlink(path_.c_str());
}

void SocketServer::accept() {
    int number = 0;
    while (stop_.waitReadable(listenFd_)) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        reapFinished();
        std::lock_guard lock(connectionsMutex_);
        Connection& connection = connections_.emplace_back();
        connection.socket = std::make_shared<UnixLineSocket>(fd);
        connection.thread =
            std::thread([this, &connection, n = ++number] { serve(connection, n); });
    }
}

void SocketServer::serve(Connection& connection, int number) {
    const std::string peer = "connection " + std::to_string(number);
    auto socket = connection.socket;
    auto session =
        server_->connect([socket](const std::string& line) { socket->sendLine(line); }, peer);
    std::string error;
    while (auto line = socket->readLine(error)) {
        if (!session->handleLine(*line)) {
            break;
        }
    }
    if (!error.empty()) {
        session->refuse(error);
    }
    session->close();
    socket->shutdown();
    connection.done = true;
}

void SocketServer::reapFinished() {
    std::lock_guard lock(connectionsMutex_);
    for (auto it = connections_.begin(); it != connections_.end();) {
        if (it->done) {
            it->thread.join();
            it = connections_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace kalvero::devsim
