#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/hid/SimLink.h"
#include "platform/hid/UnixLineSocket.h"

namespace kalvero::platform {

// The link to a kalvero-devsim server over its Unix socket. A reader thread
// hands the server's lines to the handler while nobody waits for them; a
// thread that waits for an answer reads them itself (readOnCaller), so the
// answer wakes it without passing through the reader thread. Whoever reads
// holds the connection's reading lock, so lines are delivered one at a time
// and in order. While callers read, and for a few milliseconds after the
// last (a command's next wait comes soon), the reader thread stands aside
// rather than wake with them for every line.
class SimSocketLink : public SimLink {
  public:
    explicit SimSocketLink(std::string socketPath);
    ~SimSocketLink() override;

    bool connect(LineHandler onLine, ClosedHandler onClosed, std::string& error) override;
    bool send(std::string_view line) override;
    void disconnect() override;
    std::string name() const override { return socketPath_; }
    bool readOnCaller(std::chrono::nanoseconds wait, const std::function<bool()>& done) override;

  private:
    struct Connection {
        Connection();
        ~Connection();
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;

        std::shared_ptr<UnixLineSocket> socket;
        LineHandler onLine;
        ClosedHandler onClosed;
        std::mutex reading;                   // held by whoever reads, while it reads and delivers
        std::atomic<std::thread::id> reader;  // the thread holding `reading`
        bool ended = false;                   // guarded by `reading`

        // The callers reading for themselves, and when the last one left.
        std::mutex turns;
        int callers = 0;
        std::chrono::steady_clock::time_point lastCaller;
        bool readerWaits = false;  // the reader thread waits for the socket
        // Calls the reader thread out of its wait for the socket.
        int wake = -1;
    };

    static void runReader(const std::shared_ptr<Connection>& connection,
                          const std::string& socketPath);
    // Waits up to `milliseconds` for what the server sends and delivers every
    // complete line; at the end of the connection tells the owner, once. False
    // once the connection has ended. The reading lock held.
    static bool readAndDeliver(Connection& connection, int milliseconds,
                               const std::string& socketPath);
    std::shared_ptr<Connection> current();

    std::string socketPath_;
    std::mutex mutex_;  // connection_: senders and readers take their own reference
    std::shared_ptr<Connection> connection_;
    std::thread reader_;
};

}  // namespace kalvero::platform
