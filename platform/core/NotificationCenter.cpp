/*
 * Keeps the observers in one list under a mutex and calls the matching ones in the order they were
 * added. deliver() copies those entries under the lock and calls them without it, so an observer
 * may add, remove or post from inside its call.
 */
#include "platform/core/NotificationCenter.h"

#include <algorithm>
#include <memory>

#include "platform/core/MainThread.h"
#include "platform/core/Pump.h"

namespace kalvero::platform {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

NotificationCenter::ObserverId NotificationCenter::addObserver(const std::string& name,
                                                               Observer observer) {
    std::lock_guard lock(mutex_);
    const ObserverId id = nextId_++;
    // Shared, so the copy in deliver() keeps the function alive while an observer removes itself.
    entries_.push_back(Entry{id, name, std::make_shared<Observer>(std::move(observer))});
    return id;
}

void NotificationCenter::removeObserver(ObserverId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void NotificationCenter::post(const std::string& name, const UserInfo& userInfo) {
    if (isMainThread()) {
        deliver(name, userInfo);
    } else {
        // Captures copies, as the caller's name and userInfo may be gone when the task runs.
        runOnMain([this, name, userInfo] { deliver(name, userInfo); });
    }
}

bool NotificationCenter::isRegistered(ObserverId id) {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](const Entry& e) { return e.id == id; });
}

void NotificationCenter::deliver(const std::string& name, const UserInfo& userInfo) {
    std::vector<Entry> matching;
    {
        std::lock_guard lock(mutex_);
        for (const Entry& e : entries_) {
            if (e.name == name) {
                matching.push_back(e);
            }
        }
    }
    // An observer may remove itself or others while the post is delivered.
    for (const Entry& e : matching) {
        // If the first of two observers removes the second, the second is not called any more.
        if (isRegistered(e.id)) {
            (*e.observer)(name, userInfo);
        }
    }
}

}  // namespace kalvero::platform
