#pragma once

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "devsim/DeviceServer.h"
#include "platform/hid/StopPipe.h"
#include "platform/hid/UnixLineSocket.h"

namespace kalvero::devsim {

// Serves a DeviceServer on a Unix socket (mode 0600 in a private folder such
// as $XDG_RUNTIME_DIR): one thread accepts, one thread per client reads its
// requests. A client that sends a malformed message is disconnected; one that
// goes away releases what it held.
class SocketServer {
  public:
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
    struct Connection {
        std::shared_ptr<platform::UnixLineSocket> socket;
        std::thread thread;
        std::atomic<bool> done{false};
    };

    void accept();
    void serve(Connection& connection, int number);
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
