#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/hid/HidInterface.h"
#include "platform/hid/SimLink.h"

namespace kalvero::platform {

// The client side of one connection to kalvero-devsim: keeps the server's
// device list, sends requests one at a time and waits for their replies, and
// routes input reports to the open devices. Plug notifications run on a thread
// of the client's own, so that a listener may call back into a device while
// replies keep flowing.
class SimClient : public std::enable_shared_from_this<SimClient> {
  public:
    struct Reply {
        HidStatus status = HidStatus::Error;
        std::string payload;  // the text after "OK "
    };
    using DeviceHandler = std::function<void(const std::shared_ptr<HidInterface>&)>;

    explicit SimClient(std::shared_ptr<SimLink> link);
    ~SimClient();
    SimClient(const SimClient&) = delete;
    SimClient& operator=(const SimClient&) = delete;

    // Set once, before the first connection.
    void setHandlers(DeviceHandler added, DeviceHandler removed);
    // Disconnects and stops the plug notifications for good (the owner of the
    // handlers is going away).
    void shutdown();

    // Connects when not connected; false (logged once per outage) when the
    // server cannot be reached.
    bool ensureConnected();
    // Connects, and from now on reconnects by itself (once a second) when the
    // server goes away, so that plug events resume when it comes back.
    void watch();
    std::vector<std::shared_ptr<HidInterface>> devices();
    std::string linkName() const { return link_->name(); }

    // One request line and its reply; Error when the link is down.
    Reply request(const std::string& line);
    // Reads the server's lines on the calling thread while it waits (see
    // SimLink::readOnCaller); false when the caller must wait otherwise.
    bool readWhileWaiting(std::chrono::nanoseconds wait, const std::function<bool()>& done);
    // Input reports of `handle` go to `sink` until unregistered.
    void registerSink(std::int64_t handle, HidDeviceIo::ReportSink sink);
    void unregisterSink(std::int64_t handle);
    // Handles are only unique within one connection: each connection has its
    // own generation number.
    std::uint64_t generation();
    // True once the server has reported the device gone, or the connection the
    // handle belongs to has ended.
    bool isGone(std::int64_t handle, std::uint64_t generation);

  private:
    struct Event {
        bool added;
        std::shared_ptr<HidInterface> device;
    };

    void onLine(std::string_view line);
    void onClosed();
    void onAdded(std::string_view words);
    void onRemoved(std::string_view words);
    void onInput(std::string_view words);
    void queueEvent(Event event);

    // The plug-notification loop and what it needs, shared with its thread:
    // the last owner of the client may let it go on that very thread (from
    // inside a handler), and the loop must then still have its state.
    struct EventLoop {
        std::mutex mutex;
        std::condition_variable ready;
        std::deque<Event> events;
        bool stopping = false;
        DeviceHandler added;
        DeviceHandler removed;
        std::function<void()> reconnect;  // set once the client watches the server
    };
    static void runEvents(EventLoop& loop);

    std::shared_ptr<SimLink> link_;

    std::mutex connectMutex_;  // one connection attempt at a time
    bool failureLogged_ = false;

    std::mutex stateMutex_;
    std::condition_variable stateChanged_;
    bool connected_ = false;
    bool ready_ = false;
    std::vector<std::pair<std::int64_t, std::shared_ptr<HidInterface>>> devices_;
    std::map<std::int64_t, HidDeviceIo::ReportSink> sinks_;
    std::set<std::int64_t> gone_;
    std::uint64_t generation_ = 0;
    std::optional<std::string> reply_;

    std::mutex requestMutex_;  // one request in flight

    std::shared_ptr<EventLoop> loop_ = std::make_shared<EventLoop>();
    std::thread eventThread_;
};

}  // namespace kalvero::platform
