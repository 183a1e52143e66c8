#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/hid/HidTypes.h"

namespace kalvero::devsim {

class DeviceServer;

// One client of the device server: reads its request lines, answers each with
// one reply line, and sends it the plug and input-report events. Lines to the
// client pass through an outbox, so that the sink (a socket, or an in-process
// client) is never called with a server lock held and lines keep their order
// even when the client answers an event with a request of its own.
class ServerSession : public std::enable_shared_from_this<ServerSession> {
  public:
    using Sink = std::function<void(const std::string& line)>;

    // How long a REPLUG keeps the device away, in milliseconds of the scaled
    // clock: by default, and at most.
    static constexpr std::int64_t kDefaultReplugMs = 500;
    static constexpr std::int64_t kMaxReplugMs = 60000;

    ServerSession(DeviceServer& server, Sink sink, std::string peer);

    // Handles one request line. False when the line is malformed: the client
    // has been sent an ERR line naming the fault (and it is logged); the
    // caller then ends the connection.
    bool handleLine(std::string_view line);
    // Tells the client why its connection ends (an ERR line) and logs it.
    void refuse(std::string_view reason, std::string_view line = {});
    // Releases everything the client held (opens, seizes); sends nothing more,
    // once a line another thread is sending has gone out.
    void close();
    // Sends a line (after those before it).
    void post(std::string line);
    // Queues a line without sending it yet; the next post() or flush() sends it.
    void enqueue(std::string line);
    void flush();
    const std::string& peer() const { return peer_; }

  private:
    bool handleDeviceRequest(std::string_view verb, std::string_view rest);
    bool handleControl(std::string_view verb, std::string_view rest);
    void reply(platform::HidStatus status, std::string_view text = {});
    bool malformed(std::string_view line, std::string_view reason);

    DeviceServer& server_;
    const std::string peer_;
    std::mutex outMutex_;
    Sink sink_;
    std::deque<std::string> outbox_;
    bool flushing_ = false;
    std::thread::id flusher_;
    std::condition_variable flushed_;
    bool closed_ = false;
};

}  // namespace kalvero::devsim
