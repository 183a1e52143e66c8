/*
 * Picks the HID backend the process shares and passes device arrivals and removals on to
 * listeners. The backend is made from KALVERO_HID on first use, unless setCurrent() has put one in
 * place before. The first addListener() starts the watch for devices; notifyAdded() and
 * notifyRemoved() then go through a copy of the listener list.
 */
#include "platform/hid/HidBackend.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/core/LogSink.h"
#include "platform/hid/LinuxHidBackend.h"
#include "platform/hid/SimHidBackend.h"

namespace kalvero::platform {
namespace {

struct CurrentBackend {
    std::mutex mutex;
    std::shared_ptr<HidBackend> backend;
};

CurrentBackend& currentBackend() {
    static CurrentBackend instance;
    return instance;
}

}  // namespace

std::optional<int> HidBackend::addListener(Listener listener) {
    {
        // Later callers wait here for the first one's result. A failure is remembered:
        // startWatching() is not tried again, and later calls return none too.
        std::lock_guard watchLock(watchMutex_);
        if (!watchStarted_) {
            watchStarted_ = true;
            watching_ = startWatching();
        }
        if (!watching_) {
            return std::nullopt;
        }
    }
    std::lock_guard lock(listenerMutex_);
    const int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void HidBackend::removeListener(int id) {
    std::lock_guard lock(listenerMutex_);
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

// Copied under the lock and called without it, so a callback may add or remove listeners without
// deadlock; one removed during a round can still get that round's event.
std::vector<std::pair<int, HidBackend::Listener>> HidBackend::listenersCopy() {
    std::lock_guard lock(listenerMutex_);
    return listeners_;
}

void HidBackend::notifyAdded(const std::shared_ptr<HidInterface>& device) {
    for (const auto& [id, listener] : listenersCopy()) {
        if (listener.added) {
            listener.added(device);
        }
    }
}

void HidBackend::notifyRemoved(const std::shared_ptr<HidInterface>& device) {
    // Marked first, so that listeners find the device already removed.
    device->markRemoved();
    for (const auto& [id, listener] : listenersCopy()) {
        if (listener.removed) {
            listener.removed(device);
        }
    }
}

std::shared_ptr<HidBackend> HidBackend::current() {
    CurrentBackend& current = currentBackend();
    std::lock_guard lock(current.mutex);
    if (!current.backend) {
        const char* setting = std::getenv("KALVERO_HID");
        current.backend = fromSetting(setting != nullptr ? setting : "");
    }
    return current.backend;
}

// After a null backend the next current() reads the environment again.
void HidBackend::setCurrent(std::shared_ptr<HidBackend> backend) {
    CurrentBackend& current = currentBackend();
    std::lock_guard lock(current.mutex);
    current.backend = std::move(backend);
}

std::shared_ptr<HidBackend> HidBackend::fromSetting(const std::string& setting) {
    if (setting == "sim") {
        return std::make_shared<SimHidBackend>(defaultSimSocketPath());
    }
    // "sim:/tmp/a.sock" gives the path "/tmp/a.sock"; a bare "sim:" falls through to the message
    // and hidraw.
    if (setting.starts_with("sim:") && setting.size() > 4) {
        return std::make_shared<SimHidBackend>(setting.substr(4));
    }
    if (!setting.empty() && setting != "hidraw") {
        LogSink::standardOutput("KALVERO_HID=" + setting +
                                " is not known (hidraw, sim or sim:<socket>); using hidraw");
    }
    return std::make_shared<LinuxHidBackend>();
}

std::string HidBackend::defaultSimSocketPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0') {
        return std::string(runtime) + "/kalvero-devsim.sock";
    }
    // The user id keeps different users' paths apart in the shared /tmp.
    return "/tmp/kalvero-devsim-" + std::to_string(getuid()) + ".sock";
}

}  // namespace kalvero::platform
