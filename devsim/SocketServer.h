#pragma once

#include <atomic>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "devsim/ConnectionSender.h"
#include "devsim/DeviceServer.h"
#include "platform/hid/StopPipe.h"
#include "platform/hid/UnixLineSocket.h"

namespace kalvero::devsim {

// Serves a DeviceServer on a Unix socket (mode 0600 in a private folder such
// as $XDG_RUNTIME_DIR): one thread accepts, and each client has a thread that
// reads its requests and a ConnectionSender that sends it its lines, so a
// client that stops reading delays no other. A client that sends a malformed
// message, or leaves too much unread, is disconnected; one that goes away
// releases what it held.
class SocketServer {
  public:
    // The most a client may leave unread beyond what its socket holds.
    static constexpr std::size_t kMaxUnread = std::size_t{1} << 20;

    explicit SocketServer(std::shared_ptr<DeviceServer> server);
    ~SocketServer();  // stop()
    SocketServer(const SocketServer&) = delete;
    SocketServer& operator=(const SocketServer&) = delete;

    // Starts serving at `path`. A socket file left by a server that is gone is
    // replaced; a path where a server answers is refused.
    bool listen(const std::string& path, std::string& error);
    // Disconnects every client, stops serving and removes the socket file.
    void stop();
    const std::string& path() const { return path_; }

  private:
    // Made whole under connectionsMutex_ before its thread starts; after
    // that only `done` changes. The sender's thread ends before the reading
    // thread does, and is joined when the connection is dropped.
    struct Connection {
        std::shared_ptr<platform::UnixLineSocket> socket;
        std::unique_ptr<ConnectionSender> sender;
        std::thread thread;
        std::atomic<bool> done{false};
    };

    void accept();
    void serve(Connection& connection, const std::string& peer);
    void reapFinished();

    std::shared_ptr<DeviceServer> server_;
    std::string path_;
    int listenFd_ = -1;
    platform::StopPipe stop_;
    std::thread acceptor_;
    std::mutex connectionsMutex_;
    std::list<Connection> connections_;
};

}  // namespace kalvero::devsim
