/*
 * Follows a backend's devices through a list of matchings and reports arrivals and removals
 * through runOnMain. Arrivals have two sources, the backend's listener and the scan in
 * postPresentDevices(); both pass through postArrival() to deliverArrival(), where the announced
 * set drops repeats. Whether the manager is open and has a callback is tested at delivery, not
 * when the call is posted. The State's mutex is released before a user callback runs, so the
 * callback may call the manager.
 */
#include "platform/hid/HidManager.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "platform/core/MainThread.h"

namespace kalvero::platform {

// Shared with the backend's listener and with the calls posted to the main
// thread, which hold it weakly so that a closed or destroyed manager gets none.
struct HidManager::State : std::enable_shared_from_this<HidManager::State> {
    std::shared_ptr<HidBackend> backend;
    mutable std::mutex mutex;
    std::vector<HidMatching> matching;
    DeviceCallback matchingCallback;
    DeviceCallback removalCallback;
    int listenerId = 0;
    bool open = false;
    // Devices whose arrival has been delivered, so each is announced once and
    // only announced devices are reported removed.
    std::set<const HidInterface*> announced;

    bool matches(const HidInterface& device) const {
        // Takes the mutex itself, so no caller may hold it: a std::mutex cannot be locked twice by
        // one thread.
        std::lock_guard lock(mutex);
        return matching.empty() ||
               std::any_of(matching.begin(), matching.end(),
                           [&](const HidMatching& m) { return m.matches(device.properties()); });
    }

    void postArrival(const std::shared_ptr<HidInterface>& device) {
        runOnMain([weak = weak_from_this(), device] {
            if (auto self = weak.lock()) {
                self->deliverArrival(device);
            }
        });
    }

    void postRemoval(const std::shared_ptr<HidInterface>& device) {
        runOnMain([weak = weak_from_this(), device] {
            if (auto self = weak.lock()) {
                self->deliverRemoval(device);
            }
        });
    }

    void deliverArrival(const std::shared_ptr<HidInterface>& device) {
        DeviceCallback callback;
        {
            std::lock_guard lock(mutex);
            // The insert stands last so that a device is marked only when it is about to be
            // announced: one turned away for want of a callback can still be announced by a later
            // scan. isPresent() takes the device's ioMutex_ while this mutex is held.
            if (!open || !matchingCallback || !device->isPresent() ||
                !announced.insert(device.get()).second) {
                return;
            }
            callback = matchingCallback;
        }
        callback(device);
    }

    void deliverRemoval(const std::shared_ptr<HidInterface>& device) {
        DeviceCallback callback;
        {
            std::lock_guard lock(mutex);
            // The announced set decides, not the matching list, so a device announced under an
            // earlier list still gets its removal.
            if (!open || announced.erase(device.get()) == 0) {
                return;
            }
            callback = removalCallback;
        }
        if (callback) {
            callback(device);
        }
    }

    // Announces every present matching device not yet announced.
    void postPresentDevices() {
        for (const auto& device : backend->devices()) {
            if (matches(*device)) {
                postArrival(device);
            }
        }
    }
};

HidManager::HidManager() : HidManager(HidBackend::current()) {}

HidManager::HidManager(std::shared_ptr<HidBackend> backend) : state_(std::make_shared<State>()) {
    state_->backend = std::move(backend);
}

HidManager::~HidManager() {
    close();
}

void HidManager::setDeviceMatching(std::vector<HidMatching> matching) {
    std::lock_guard lock(state_->mutex);
    state_->matching = std::move(matching);
}

HidStatus HidManager::open() {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->open) {
            return HidStatus::Success;
        }
        // Set before the listener exists, because deliverArrival() drops what comes while the
        // manager is closed.
        state_->open = true;
    }
    // State owns the backend and the backend keeps the listener, so a strong pointer here would
    // form an ownership cycle for as long as the listener is registered.
    std::weak_ptr<State> weak = state_;
    HidBackend::Listener listener;
    listener.added = [weak](const std::shared_ptr<HidInterface>& device) {
        if (auto state = weak.lock(); state && state->matches(*device)) {
            state->postArrival(device);
        }
    };
    listener.removed = [weak](const std::shared_ptr<HidInterface>& device) {
        if (auto state = weak.lock()) {
            state->postRemoval(device);
        }
    };
    const std::optional<int> id = state_->backend->addListener(std::move(listener));
    {
        std::lock_guard lock(state_->mutex);
        if (!id) {
            state_->open = false;
            return HidStatus::Error;
        }
        state_->listenerId = *id;
    }
    // The scan follows the registration: a device plugged in between is seen by both and announced
    // once, while the other order could miss it.
    state_->postPresentDevices();
    return HidStatus::Success;
}

void HidManager::close() {
    int id = 0;
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->open) {
            return;
        }
        state_->open = false;
        // Lets a reopened manager announce the present devices again.
        state_->announced.clear();
        id = state_->listenerId;
    }
    state_->backend->removeListener(id);
}

bool HidManager::isOpen() const {
    std::lock_guard lock(state_->mutex);
    return state_->open;
}

std::vector<std::shared_ptr<HidInterface>> HidManager::copyDevices() const {
    std::vector<std::shared_ptr<HidInterface>> result;
    for (const auto& device : state_->backend->devices()) {
        if (state_->matches(*device)) {
            result.push_back(device);
        }
    }
    return result;
}

void HidManager::setDeviceMatchingCallback(DeviceCallback callback) {
    bool announce = false;
    {
        std::lock_guard lock(state_->mutex);
        state_->matchingCallback = std::move(callback);
        announce = state_->open && state_->matchingCallback;
    }
    // An open manager scans again here, so open() and this call may come in either order. Devices
    // already announced are not repeated to a new callback.
    if (announce) {
        state_->postPresentDevices();
    }
}

void HidManager::setDeviceRemovalCallback(DeviceCallback callback) {
    std::lock_guard lock(state_->mutex);
    state_->removalCallback = std::move(callback);
}

}  // namespace kalvero::platform
