#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kalvero::platform {

using UserInfo = std::map<std::string, std::string>;

// The in-process notification centre: observers register for a name and are
// called on the main thread. A post on the main thread reaches the observers
// before it returns; a post from another thread is queued to the main thread.
class NotificationCenter {
  public:
    using Observer = std::function<void(const std::string& name, const UserInfo& userInfo)>;
    using ObserverId = std::uint64_t;

    static NotificationCenter& defaultCenter();

    ObserverId addObserver(const std::string& name, Observer observer);
    void removeObserver(ObserverId id);
    void post(const std::string& name, const UserInfo& userInfo = {});

  private:
    struct Entry {
        ObserverId id;
        std::string name;
        std::shared_ptr<Observer> observer;
    };

    void deliver(const std::string& name, const UserInfo& userInfo);
    bool isRegistered(ObserverId id);

    std::mutex mutex_;
    std::vector<Entry> entries_;
    ObserverId nextId_ = 1;
};

}  // namespace kalvero::platform
