/*
 * Accepts clients on a Unix socket and runs one reading thread for each, which passes request
 * lines to a session and the session's lines to a sender. The acceptor thread adds connections and
 * reaps finished ones; stop() takes over the list once that thread has ended. Each connection is
 * wound down in a fixed order: session, sender, socket, then the done flag.
 */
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
    // The path needs room for its terminating zero, so one that fills sun_path exactly is refused.
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        error = "socket path is empty or too long: " + path;
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    std::string probeError;
    // Connecting succeeds only while something listens there; a leftover file refuses, and may be
    // unlinked.
    if (UnixLineSocket::connect(path, probeError)) {
        error = "a device simulator already serves " + path;
        return false;
    }
    ::unlink(path.c_str());  // a socket file left by a server that is gone
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // bind() creates the file under this mask, so group and others have no access from the start.
    // The mask belongs to the whole process and is put back at once.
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
    // Makes a second call, or one without a successful listen(), do nothing.
    if (!acceptor_.joinable()) {
        return;
    }
    stop_.stop();
    // With the acceptor gone, no connection can be added or reaped during the loops below.
    acceptor_.join();
    {
        std::lock_guard lock(connectionsMutex_);
        for (Connection& connection : connections_) {
            // Stopped first: the shutdown fails its send, which is no fault
            // of the client's to log.
            connection.sender->stop();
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
        // Finished connections are joined here, when the next client arrives, or else in stop().
        reapFinished();
        std::lock_guard lock(connectionsMutex_);
        const std::string peer = "connection " + std::to_string(++number);
        // A list keeps its elements in place, so the reference the thread holds stays valid while
        // others are erased.
        Connection& connection = connections_.emplace_back();
        connection.socket = std::make_shared<UnixLineSocket>(fd);
        connection.sender = std::make_unique<ConnectionSender>(connection.socket, peer, kMaxUnread);
        connection.thread = std::thread([this, &connection, peer] { serve(connection, peer); });
    }
}

void SocketServer::serve(Connection& connection, const std::string& peer) {
    UnixLineSocket& socket = *connection.socket;
    ConnectionSender& sender = *connection.sender;
    // The session calls its sink no more once closed, which is before the
    // sender goes.
    auto session =
        server_->connect([&sender](const std::string& line) { sender.post(line); }, peer);
    std::string error;
    while (auto line = socket.readLine(error)) {
        if (!session->handleLine(*line)) {
            break;
        }
    }
    // A cut-off connection has said why; what is left of a line is no fault
    // of its own.
    if (!error.empty() && !sender.cutOff()) {
        session->refuse(error);
    }
    session->close();
    // Drained before the shutdown, which would cut off lines still waiting, such as the ERR line
    // from refuse().
    sender.drain();
    socket.shutdown();
    // Set last, so that the join in reapFinished(), made under the lock, has little left to wait
    // for.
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
