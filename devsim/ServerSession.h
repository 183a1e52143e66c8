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
//
// Three serialisers stand between the threads that make a client's lines and
// its socket, each guarding one thing:
// - this session's outMutex_, with the one flusher it admits (flushing_):
//   the outbox and the sink. Lines from any thread (replies, the server's
//   events, the scheduler's late answers) enter the outbox in order, and one
//   thread at a time hands them to the sink in that order.
// - ConnectionSender's mutex (socket clients): whether a line goes out at once
//   or waits in the client's queue for the sender thread, so that the lines
//   keep that order across the two (its order rule).
// - UnixLineSocket's send lock: one send on the socket at a time, so that the
//   bytes of two sends never interleave.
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
    std::mutex outMutex_;  // outbox_, flushing_, flusher_, closed_; the sink's one caller
    Sink sink_;
    std::deque<std::string> outbox_;
    bool flushing_ = false;
    std::thread::id flusher_;
    std::condition_variable flushed_;
    bool closed_ = false;
};

}  // namespace kalvero::devsim
