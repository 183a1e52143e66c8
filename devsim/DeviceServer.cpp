/*
 * Keeps the bus state behind one mutex and turns changes to it into text lines for the sessions.
 * Lines are queued while the mutex is held, which fixes their order against the state change, and
 * flushed after it is released. Session requests name a device by handle and pass through
 * openedBy() or open(); the control side names it by location. Input reports, whether immediate,
 * delayed or injected, all go out through deliver(), which checks again that the device is still
 * present.
 */
#include "devsim/DeviceServer.h"

#include <algorithm>

#include "devsim/DeviceFactory.h"
#include "platform/core/LogSink.h"
#include "platform/hid/SimProtocol.h"

namespace kalvero::devsim {

using platform::HidStatus;
using platform::SimProtocol;

DeviceServer::DeviceServer() = default;

DeviceServer::~DeviceServer() = default;

std::shared_ptr<ServerSession> DeviceServer::connect(ServerSession::Sink sink, std::string peer) {
    auto session = std::make_shared<ServerSession>(*this, std::move(sink), std::move(peer));
    {
        // Queued under the lock, so that a plug event cannot come before the
        // greeting or name a device twice.
        std::lock_guard lock(mutex_);
        session->enqueue("HELLO kalvero-devsim " + std::to_string(SimProtocol::kVersion));
        for (const auto& device : devices_) {
            session->enqueue("ADDED " +
                             SimProtocol::describeDevice(device->handle(), device->properties()));
        }
        session->enqueue("READY");
        sessions_.insert(session);
    }
    // Flushed with the mutex released, so that handing lines to one client does not hold up the
    // bus for the others.
    session->flush();
    return session;
}

void DeviceServer::disconnect(ServerSession& session) {
    std::lock_guard lock(mutex_);
    // The holders are keyed by raw pointer, so the session must leave each map here; an entry left
    // behind would outlive it and could keep blocking other clients' opens.
    for (auto& [handle, holders] : opens_) {
        holders.erase(&session);
    }
    std::erase_if(sessions_, [&](const auto& s) { return s.get() == &session; });
}

bool DeviceServer::plug(const DeviceSpec& spec, std::string& error, std::int64_t* handle) {
    if (device(spec.location)) {
        error = "location " + std::to_string(spec.location) + " is in use";
        return false;
    }
    auto model = DeviceFactory::make(spec, error);
    if (!model) {
        return false;
    }
    auto device = std::make_shared<SimulatedDevice>(spec, std::move(model));
    attach(device);
    if (handle != nullptr) {
        *handle = device->handle();
    }
    return true;
}

void DeviceServer::attach(const std::shared_ptr<SimulatedDevice>& device) {
    std::vector<std::shared_ptr<ServerSession>> receivers;
    {
        std::lock_guard lock(mutex_);
        // Each attachment takes a fresh handle, also when a device returns after a replug. Clients
        // must open it again, and requests with the old handle get NoDevice.
        device->setHandle(nextHandle_++);
        devices_.push_back(device);
        receivers = enqueueToAll(
            "ADDED " + SimProtocol::describeDevice(device->handle(), device->properties()));
    }
    flush(receivers);
}

std::shared_ptr<SimulatedDevice> DeviceServer::detach(std::int64_t location) {
    std::shared_ptr<SimulatedDevice> device;
    std::vector<std::shared_ptr<ServerSession>> receivers;
    {
        std::lock_guard lock(mutex_);
        const auto it = std::find_if(devices_.begin(), devices_.end(), [location](const auto& d) {
            return d->location() == location;
        });
        if (it == devices_.end()) {
            return nullptr;
        }
        device = *it;
        devices_.erase(it);
        // The opens end with the handle, in the same locked step as the removal, so no client is
        // seen holding an absent device.
        opens_.erase(device->handle());
        receivers = enqueueToAll("REMOVED " + std::to_string(device->handle()));
    }
    flush(receivers);
    return device;
}

bool DeviceServer::unplug(std::int64_t location) {
    return detach(location) != nullptr;
}

bool DeviceServer::replug(std::int64_t location, double delay) {
    auto device = detach(location);
    if (!device) {
        return false;
    }
    // The task's shared pointer keeps the device and its state alive while it is off the bus. Its
    // location is not reserved meanwhile, hence the check when the task runs.
    scheduler_.after(delay, [this, device] {
        if (this->device(device->location())) {
            platform::LogSink::standardOutput(
                "kalvero-devsim: location " + std::to_string(device->location()) +
                " taken while the device was away; it stays unplugged");
            return;
        }
        attach(device);
    });
    return true;
}

// Takes the mutex itself, so it must not be called with the mutex held; byHandle() is the
// counterpart for code that already holds it.
std::shared_ptr<SimulatedDevice> DeviceServer::device(std::int64_t location) {
    std::lock_guard lock(mutex_);
    const auto it = std::find_if(devices_.begin(), devices_.end(),
                                 [location](const auto& d) { return d->location() == location; });
    return it == devices_.end() ? nullptr : *it;
}

std::vector<std::shared_ptr<SimulatedDevice>> DeviceServer::devices() {
    std::lock_guard lock(mutex_);
    return devices_;
}

// Takes no lock: the caller must hold mutex_, and locking again here would deadlock, as std::mutex
// is not recursive.
std::shared_ptr<SimulatedDevice> DeviceServer::byHandle(std::int64_t handle) {
    const auto it = std::find_if(devices_.begin(), devices_.end(),
                                 [handle](const auto& d) { return d->handle() == handle; });
    return it == devices_.end() ? nullptr : *it;
}

std::shared_ptr<SimulatedDevice> DeviceServer::openedBy(ServerSession& session, std::int64_t handle,
                                                        HidStatus& status) {
    std::lock_guard lock(mutex_);
    auto device = byHandle(handle);
    // The presence test comes first, so looking up opens_[handle] cannot create an entry for an
    // unknown handle. The pointer returned keeps the device alive after the lock is gone, even if
    // it is unplugged meanwhile.
    status = !device                              ? HidStatus::NoDevice
             : !opens_[handle].contains(&session) ? HidStatus::NotOpen
                                                  : HidStatus::Success;
    return status == HidStatus::Success ? device : nullptr;
}

HidStatus DeviceServer::open(ServerSession& session, std::int64_t handle, bool seize) {
    std::lock_guard lock(mutex_);
    if (!byHandle(handle)) {
        return HidStatus::NoDevice;
    }
    auto& holders = opens_[handle];
    // If A holds the device plainly, B may open it plainly too, but B's seize is refused. Once A
    // has seized it, B is refused either way. A session's own entry never stands in its way:
    // opening again replaces its flag, so A can turn a plain open into a seize while nobody else
    // holds the device.
    for (const auto& [holder, seized] : holders) {
        if (holder != &session && (seize || seized)) {
            return HidStatus::ExclusiveAccess;
        }
    }
    holders[&session] = seize;
    return HidStatus::Success;
}

void DeviceServer::close(ServerSession& session, std::int64_t handle) {
    std::lock_guard lock(mutex_);
    // Uses find() so that closing an unknown handle adds no entry; closing something not open does
    // nothing.
    const auto it = opens_.find(handle);
    if (it != opens_.end()) {
        it->second.erase(&session);
    }
}

HidStatus DeviceServer::write(ServerSession& session, std::int64_t handle,
                              std::span<const std::uint8_t> report) {
    HidStatus status = HidStatus::Success;
    const auto device = openedBy(session, handle, status);
    if (!device) {
        return status;
    }
    // Runs without mutex_, which deliver(), unplug() and replug() below each take for themselves.
    SimulatedDevice::WriteOutcome outcome = device->write(report);
    for (const auto& delivery : outcome.deliveries) {
        if (delivery.due <= 0) {
            deliver(device, handle, delivery);
        } else {
            // Everything is captured by value because the outcome is gone by the time the task
            // runs. The old handle is kept on purpose: after a replug it no longer finds the
            // device, so a reply from before the restart is dropped. dueDelivered() is called even
            // then.
            scheduler_.at(delivery.due, [this, device, handle, delivery] {
                deliver(device, handle, delivery);
                device->dueDelivered();
            });
        }
    }
    // Plug changes come after the immediate deliveries; with the device already detached,
    // deliver() would drop its last replies.
    if (outcome.plug == SimulatedDevice::PlugChange::Unplug) {
        unplug(device->location());
    } else if (outcome.plug == SimulatedDevice::PlugChange::Replug) {
        replug(device->location(), outcome.plugDelay);
    }
    return outcome.status;
}

HidStatus DeviceServer::getReport(ServerSession& session, std::int64_t handle,
                                  std::uint8_t reportID, std::vector<std::uint8_t>& report) {
    HidStatus status = HidStatus::Success;
    const auto device = openedBy(session, handle, status);
    if (!device) {
        return status;
    }
    report = device->getReport(reportID);
    return HidStatus::Success;
}

void DeviceServer::deliver(const std::shared_ptr<SimulatedDevice>& device, std::int64_t handle,
                           const SimulatedDevice::Delivery& delivery) {
    const bool numbered = device->properties().numberedReports;
    // A numbered report carries its ID in the first byte, so bytes 05 10 are announced as report
    // 5. Unnumbered and empty reports are announced as 0.
    const int reportID = numbered && !delivery.bytes.empty() ? delivery.bytes[0] : 0;
    const std::string line = "INPUT " + std::to_string(handle) + " " +
                             std::to_string(static_cast<int>(delivery.status)) + " " +
                             std::to_string(reportID) + " " + SimProtocol::toHex(delivery.bytes);
    std::vector<std::shared_ptr<ServerSession>> receivers;
    {
        std::lock_guard lock(mutex_);
        // A device that went away since the frame sends nothing more.
        if (byHandle(handle) != device) {
            return;
        }
        // Logged even when no client has the device open, and under the same lock as the queueing,
        // so log and clients see deliveries in the same order.
        device->frameLog().append(false, delivery.bytes);
        for (const auto& session : sessions_) {
            if (opens_[handle].contains(session.get())) {
                session->enqueue(line);
                receivers.push_back(session);
            }
        }
    }
    flush(receivers);
}

bool DeviceServer::inject(std::int64_t location, const SimulatedDevice::Delivery& delivery) {
    const auto present = device(location);
    if (!present) {
        return false;
    }
    // True means that a device was found, not that a client received the report: with no holders,
    // or if the device leaves before this call, nothing is sent.
    deliver(present, present->handle(), delivery);
    return true;
}

std::vector<std::shared_ptr<ServerSession>> DeviceServer::enqueueToAll(const std::string& line) {
    for (const auto& session : sessions_) {
        session->enqueue(line);
    }
    // The shared pointers keep a session alive until its flush, even if it disconnects once the
    // mutex is released.
    return {sessions_.begin(), sessions_.end()};
}

void DeviceServer::flush(const std::vector<std::shared_ptr<ServerSession>>& sessions) {
    for (const auto& session : sessions) {
        session->flush();
    }
}

}  // namespace kalvero::devsim
