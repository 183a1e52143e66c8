#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace kalvero::platform {

// The line channel between the simulator backend and a kalvero-devsim server:
// the backend sends request lines, the server sends reply and event lines (see
// devsim/README.md). Implemented by the socket client (SimSocketLink) and by
// devsim's in-process link.
class SimLink {
  public:
    // Receives every line the server sends, without its line end, on a thread
    // of the link (or, in process, on the thread that sent the request).
    using LineHandler = std::function<void(std::string_view line)>;
    // Called once when the server side goes away.
    using ClosedHandler = std::function<void()>;

    virtual ~SimLink() = default;

    // Connects and starts delivering lines; false with a reason on failure.
    virtual bool connect(LineHandler onLine, ClosedHandler onClosed, std::string& error) = 0;
    // Sends one line (without line end); false when the link is down.
    virtual bool send(std::string_view line) = 0;
    virtual void disconnect() = 0;
    // For logs: the socket path, or "in-process".
    virtual std::string name() const = 0;

    // Lets a thread that waits for the server read and deliver its lines
    // itself, so that an answer wakes the waiter directly and not a reader
    // thread that then wakes it: returns once `done` holds (tested first),
    // after delivering what arrived, or after `wait`. False, at once, when
    // lines reach this link's users only on the link's own threads (in
    // process, or once the connection has ended): the caller then waits for
    // them as usual. `done` must not take the link's own locks.
    virtual bool readOnCaller(std::chrono::nanoseconds wait, const std::function<bool()>& done) {
        (void)wait;
        (void)done;
        return false;
    }
};

}  // namespace kalvero::platform
