#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/hid/UnixLineSocket.h"

namespace kalvero::devsim {

// Sends the lines of one socket client so that a client that reads slowly, or
// not at all, holds up nobody but itself: post() never waits for the client.
//
// The order rule: the client gets its lines in the order they were posted,
// whichever thread sends them. A line goes out at once, on the posting thread,
// only while nothing waits before it: nothing queued and no send of the sender
// thread's under way. What the socket does not take of it is queued, and the
// lines after it queue behind it, for the sender thread, until all of it has
// gone. So each send begins where the socket's taking of the one before it
// ended; the class counts the stream's bytes and asserts that. The socket's
// own lock keeps the bytes of two sends from interleaving, not their order.
//
// A client that leaves more than `maxUnread` bytes untaken, or whose socket
// refuses a send (it took nothing for the socket's send time-out, or it is
// gone), is cut off: the reason is logged and the socket shut down, which
// also ends the reading of its requests.
class ConnectionSender {
  public:
    ConnectionSender(std::shared_ptr<platform::UnixLineSocket> socket, std::string peer,
                     std::size_t maxUnread);
    ~ConnectionSender();  // stop(), then the thread is joined
    ConnectionSender(const ConnectionSender&) = delete;
    ConnectionSender& operator=(const ConnectionSender&) = delete;

    // Sends one line (its "\n" is added), or queues what the socket does not
    // take now; never waits for the client.
    void post(std::string_view line);
    // Sends what is queued and returns once it has gone (or could not go):
    // the line that says why a connection ends reaches the client before it.
    // A failure now is not logged, as the connection is ending anyway.
    void drain();
    // Drops what is queued and sends nothing more, quietly; a send under way
    // ends when the socket is shut down.
    void stop();
    // Whether the client was cut off (and that logged).
    bool cutOff() const;

  private:
    enum class State { Sending, Draining, Stopped, CutOff };

    void run();
    // The order rule's check: a send of the bytes from `at` on may begin
    // (everything before them has been taken).
    void beginSendAt(std::size_t at) const;
    // Ends sending for `reason`, logs it and shuts the socket down. The lock
    // is released on the way.
    void cutOff(std::unique_lock<std::mutex>& lock, const std::string& reason);

    const std::shared_ptr<platform::UnixLineSocket> socket_;
    const std::string peer_;
    const std::size_t maxUnread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    State state_ = State::Sending;
    // Lines not yet handed to the socket, the first perhaps begun already.
    std::string queued_;
    std::size_t inFlight_ = 0;  // bytes of the send under way
    // The client's stream in bytes: where queued_ begins, and how much of it
    // the socket has taken. A send may begin only where they meet.
    std::size_t queuedAt_ = 0;
    std::size_t takenUpTo_ = 0;
    bool finished_ = false;  // the thread has sent its last
    std::thread thread_;     // last: starts once the members above exist
};

}  // namespace kalvero::devsim
