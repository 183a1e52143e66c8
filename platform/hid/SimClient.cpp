/*
 * Talks to the device simulator in lines of text and presents its devices as HidInterface objects.
 * ensureConnected() opens the link and waits for READY. onLine() sorts what comes in: replies wake
 * request(), input reports go to the registered sinks, and device changes are queued. A separate
 * event thread takes them from the queue, calls the handlers and retries the connection.
 * stateMutex_ guards the connection state, the reply, the devices and the sinks; connectMutex_ and
 * requestMutex_ are taken before it, never while it is held.
 */
#include "platform/hid/SimClient.h"

#include <chrono>

#include "platform/core/Clock.h"
#include "platform/core/LogSink.h"
#include "platform/hid/SimDeviceIo.h"
#include "platform/hid/SimProtocol.h"

namespace kalvero::platform {
namespace {

// A guard against a server that has hung, not a wait of the programs: the
// server answers every request at once.
constexpr auto kReplyLimit = std::chrono::seconds(10);
constexpr auto kHandshakeLimit = std::chrono::seconds(10);

SimClient::Reply parseReply(const std::string& line) {
    SimClient::Reply reply;
    if (line == "OK") {
        reply.status = HidStatus::Success;
    } else if (line.starts_with("OK ")) {
        reply.status = HidStatus::Success;
        reply.payload = line.substr(3);
    } else {
        // A failure line has a status and a text: "ERR 4 busy" gives ExclusiveAccess and "busy". A
        // status that is missing, unreadable or not above 0 becomes Error, so a failure cannot
        // turn into Success.
        const auto words = SimProtocol::split(line, 3);
        const auto status = words.size() >= 2 ? SimProtocol::parseNumber(words[1]) : std::nullopt;
        reply.status = status && *status > 0 ? static_cast<HidStatus>(*status) : HidStatus::Error;
        reply.payload = words.size() == 3 ? std::string(words[2]) : std::string();
    }
    return reply;
}

}  // namespace

SimClient::SimClient(std::shared_ptr<SimLink> link) : link_(std::move(link)) {
    // The thread gets its own share of loop_ and no pointer to the client, which is what lets
    // shutdown() detach it while the client goes away.
    eventThread_ = std::thread([loop = loop_] { runEvents(*loop); });
}

SimClient::~SimClient() {
    shutdown();
}

void SimClient::shutdown() {
    {
        std::lock_guard lock(loop_->mutex);
        // Set under the mutex so that the loop cannot test the flag, miss the change and then
        // sleep through the notification.
        loop_->stopping = true;
    }
    loop_->ready.notify_all();
    if (eventThread_.joinable()) {
        if (eventThread_.get_id() == std::this_thread::get_id()) {
            // Let go from inside a handler: the loop ends by itself once the
            // handler returns, holding its own state.
            eventThread_.detach();
        } else {
            eventThread_.join();
        }
    }
    std::lock_guard connectLock(connectMutex_);
    link_->disconnect();
}

void SimClient::setHandlers(DeviceHandler added, DeviceHandler removed) {
    std::lock_guard lock(loop_->mutex);
    loop_->added = std::move(added);
    loop_->removed = std::move(removed);
}

bool SimClient::ensureConnected() {
    std::lock_guard connectLock(connectMutex_);
    {
        std::lock_guard lock(stateMutex_);
        if (connected_) {
            return true;
        }
        // Set before the link starts, so that a link closing at once is seen.
        ready_ = false;
        connected_ = true;
        // A new generation marks the devices of earlier connections as gone, whatever their
        // handles, so the handles collected during the last one are no longer needed.
        ++generation_;
        gone_.clear();
    }
    std::string error;
    // The link calls back with `this`; the client outlives its link's reader
    // because the destructor disconnects first.
    const bool linked = link_->connect([this](std::string_view line) { onLine(line); },
                                       [this] { onClosed(); }, error);
    if (!linked) {
        {
            std::lock_guard lock(stateMutex_);
            connected_ = false;
        }
        // The event loop may retry again and again, so the message appears once, and again only
        // after a connection has succeeded in between.
        if (!failureLogged_) {
            LogSink::standardOutput("device simulator not reachable: " + error);
            failureLogged_ = true;
        }
        return false;
    }
    std::unique_lock lock(stateMutex_);
    // onLine() sets ready_ and onClosed() clears connected_; either ends the wait early. Silence
    // until the limit and a closed link both fail here.
    if (!stateChanged_.wait_for(lock, kHandshakeLimit, [this] { return ready_ || !connected_; }) ||
        !connected_) {
        lock.unlock();
        LogSink::standardOutput("device simulator at " + link_->name() + " did not answer");
        link_->disconnect();
        return false;
    }
    failureLogged_ = false;
    return true;
}

void SimClient::watch() {
    {
        std::lock_guard lock(loop_->mutex);
        // A weak reference, because the client holds loop_ and a strong one would keep both alive
        // for ever. If the other owners let go while ensureConnected() runs here, the last
        // reference ends on the event thread and shutdown() takes its detach branch.
        loop_->reconnect = [weak = weak_from_this()] {
            if (const auto client = weak.lock()) {
                client->ensureConnected();
            }
        };
    }
    ensureConnected();
}

std::vector<std::shared_ptr<HidInterface>> SimClient::devices() {
    ensureConnected();
    std::lock_guard lock(stateMutex_);
    std::vector<std::shared_ptr<HidInterface>> result;
    result.reserve(devices_.size());
    for (const auto& [handle, device] : devices_) {
        result.push_back(device);
    }
    return result;
}

SimClient::Reply SimClient::request(const std::string& line) {
    // Held for the whole exchange: replies carry nothing that names their request, so only one
    // request may be waiting at a time.
    std::lock_guard requestLock(requestMutex_);
    {
        std::lock_guard lock(stateMutex_);
        if (!connected_) {
            return Reply{HidStatus::NoDevice, {}};
        }
        // Cleared before sending: doing it later could lose a quick answer, and leaving it would
        // return the previous reply.
        reply_.reset();
    }
    if (!link_->send(line)) {
        return Reply{HidStatus::NoDevice, {}};
    }
    const auto deadline = std::chrono::steady_clock::now() + kReplyLimit;
    const auto answered = [this] { return reply_.has_value() || !connected_; };
    std::unique_lock lock(stateMutex_);
    while (!answered()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            return Reply{HidStatus::Timeout, {}};
        }
        // Reading may run onLine() on this thread, and both it and the predicate below take
        // stateMutex_.
        lock.unlock();
        const bool read = readWhileWaiting(deadline - now, [this, &answered] {
            std::lock_guard stateLock(stateMutex_);
            return answered();
        });
        lock.lock();
        if (!read) {
            stateChanged_.wait_until(lock, deadline, answered);
        }
    }
    // Only a closed connection leaves the loop without a reply; a reply that came just before the
    // close still counts.
    if (!reply_) {
        return Reply{HidStatus::NoDevice, {}};
    }
    return parseReply(*reply_);
}

bool SimClient::readWhileWaiting(std::chrono::nanoseconds wait, const std::function<bool()>& done) {
    return link_->readOnCaller(wait, done);
}

void SimClient::registerSink(std::int64_t handle, HidDeviceIo::ReportSink sink) {
    std::lock_guard lock(stateMutex_);
    sinks_[handle] = std::move(sink);
}

void SimClient::unregisterSink(std::int64_t handle) {
    std::lock_guard lock(stateMutex_);
    sinks_.erase(handle);
}

std::uint64_t SimClient::generation() {
    std::lock_guard lock(stateMutex_);
    return generation_;
}

// Handle 3 of generation 1 stays gone in generation 2, even if the simulator gives out 3 again.
bool SimClient::isGone(std::int64_t handle, std::uint64_t generation) {
    std::lock_guard lock(stateMutex_);
    return generation != generation_ || gone_.contains(handle);
}

void SimClient::onLine(std::string_view line) {
    const auto words = SimProtocol::split(line, 2);
    const std::string_view verb = words.empty() ? std::string_view() : words[0];
    const std::string_view rest = words.size() > 1 ? words[1] : std::string_view();
    if (verb == "OK" || verb == "ERR") {
        {
            std::lock_guard lock(stateMutex_);
            reply_ = std::string(line);
        }
        stateChanged_.notify_all();
    } else if (verb == "INPUT") {
        onInput(rest);
    } else if (verb == "ADDED") {
        onAdded(rest);
    } else if (verb == "REMOVED") {
        onRemoved(rest);
    } else if (verb == "READY") {
        {
            std::lock_guard lock(stateMutex_);
            ready_ = true;
        }
        stateChanged_.notify_all();
    } else if (verb == "HELLO") {
        const auto hello = SimProtocol::split(rest, 2);
        // An unreadable version is an empty optional, which also differs from kVersion. A mismatch
        // is only logged; the connection goes on.
        if (hello.size() != 2 || SimProtocol::parseNumber(hello[1]) != SimProtocol::kVersion) {
            LogSink::standardOutput("device simulator speaks another protocol: " +
                                    std::string(line));
        }
    } else {
        LogSink::standardOutput("device simulator sent an unknown line: " +
                                std::string(line.substr(0, 80)));
    }
}

void SimClient::onClosed() {
    std::vector<std::shared_ptr<HidInterface>> lost;
    {
        std::lock_guard lock(stateMutex_);
        connected_ = false;
        for (auto& [handle, device] : devices_) {
            // The generation changes only at the next connect, so until then gone_ is what makes
            // isGone() true for these handles.
            gone_.insert(handle);
            lost.push_back(device);
        }
        devices_.clear();
        sinks_.clear();
    }
    stateChanged_.notify_all();
    // Each reference moves into its event: this runs on the link's reading
    // lock, and a last reference let go here would run the device's
    // destructor, which takes the device's lock, while a thread opening that
    // device holds the device's lock and waits for the reading lock.
    for (auto& device : lost) {
        queueEvent(Event{false, std::move(device)});
    }
}

void SimClient::onAdded(std::string_view words) {
    std::int64_t handle = 0;
    HidDeviceProperties properties;
    if (!SimProtocol::parseDevice(words, handle, properties)) {
        LogSink::standardOutput("device simulator sent a bad device: " +
                                std::string(words.substr(0, 80)));
        return;
    }
    // The io gets a weak reference, since the client holds the device and a strong one could close
    // a cycle; this needs the client to be owned by a shared_ptr. numberedReports is read here,
    // before properties is moved from.
    auto io = std::make_unique<SimDeviceIo>(weak_from_this(), handle, generation(),
                                            properties.numberedReports);
    auto device = std::make_shared<HidInterface>(std::move(properties), std::move(io));
    {
        std::lock_guard lock(stateMutex_);
        devices_.emplace_back(handle, device);
    }
    // Queued after the device is listed, so that a handler calling devices() can find it.
    queueEvent(Event{true, device});
}

void SimClient::onRemoved(std::string_view words) {
    const auto handle = SimProtocol::parseNumber(words);
    std::shared_ptr<HidInterface> device;
    {
        std::lock_guard lock(stateMutex_);
        if (!handle) {
            return;
        }
        // Recorded even for an unlisted handle. A second REMOVED finds no device and so queues no
        // event.
        gone_.insert(*handle);
        sinks_.erase(*handle);
        for (auto it = devices_.begin(); it != devices_.end(); ++it) {
            if (it->first == *handle) {
                device = it->second;
                devices_.erase(it);
                break;
            }
        }
    }
    if (device) {
        queueEvent(Event{false, device});
    }
}

void SimClient::onInput(std::string_view words) {
    // INPUT <handle> <status> <report ID> <bytes>
    const auto w = SimProtocol::split(words, 4);
    if (w.size() != 4) {
        return;
    }
    const auto handle = SimProtocol::parseNumber(w[0]);
    const auto status = SimProtocol::parseNumber(w[1]);
    const auto reportID = SimProtocol::parseNumber(w[2]);
    auto bytes = SimProtocol::fromHex(w[3]);
    if (!handle || !status || !reportID || !bytes) {
        return;
    }
    HidDeviceIo::ReportSink sink;
    {
        std::lock_guard lock(stateMutex_);
        const auto it = sinks_.find(*handle);
        if (it == sinks_.end()) {
            return;
        }
        // Copied so that the call happens without stateMutex_, which a sink needs free if it calls
        // back into the client.
        sink = it->second;
    }
    sink(HidInputReport{static_cast<HidStatus>(*status), static_cast<std::uint8_t>(*reportID),
                        std::move(*bytes)});
}

// Handlers are not called from the thread reading the link: one that sends a request could then
// wait for a reply which that same thread has to read.
void SimClient::queueEvent(Event event) {
    {
        std::lock_guard lock(loop_->mutex);
        loop_->events.push_back(std::move(event));
    }
    loop_->ready.notify_all();
}

void SimClient::runEvents(EventLoop& loop) {
    constexpr double kReconnectInterval = 1.0;
    std::unique_lock lock(loop.mutex);
    while (true) {
        // Runs out only after a full interval without an event; each event starts it anew. While
        // connected, the retry that follows returns at once.
        const bool woken = loop.ready.wait_for(lock, Clock::toReal(kReconnectInterval), [&loop] {
            return loop.stopping || !loop.events.empty();
        });
        if (!woken) {
            // Copied because watch() may replace it once the lock is released.
            const std::function<void()> reconnect = loop.reconnect;
            if (reconnect) {
                lock.unlock();
                reconnect();
                lock.lock();
            }
            continue;
        }
        // Stopped: the owner of the handlers is going away.
        if (loop.stopping || loop.events.empty()) {
            return;
        }
        {
            // The event and the handler end before the loop's lock is taken
            // again: the event may hold the last reference to its device,
            // whose destructor takes the device's lock, while a thread opening
            // that device holds the device's lock and waits, through the
            // socket's reader, for this loop's lock.
            Event event = std::move(loop.events.front());
            loop.events.pop_front();
            // Copied under the lock, as setHandlers() may replace it during the call. Events are
            // handled in the order they were queued; those still waiting at a stop are dropped.
            const DeviceHandler handler = event.added ? loop.added : loop.removed;
            lock.unlock();
            if (handler) {
                handler(event.device);
            }
        }
        lock.lock();
    }
}

}  // namespace kalvero::platform
