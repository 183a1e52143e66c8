#pragma once

#include <QMetaObject>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/NotificationCenter.h"
#include "platform/ipc/PayloadLimits.h"

namespace kalvero::platform {

class BusReceiver;

// Notifications between the programs: a post is one broadcast signal
// com.danovik.Kalvero.Notifications.Posted(s name, a{ss} userInfo) on the
// path /com/danovik/Kalvero of the session bus, so every program of the user's
// session that observes the name receives it, the posting one included.
// Observers are called on the main thread, from the Qt application's event
// loop (a program without a Qt application receives nothing).
//
// Any program on the bus may post: an observer of the suite's protocol gives
// the limits of its notification, and a notification beyond them is dropped
// before it is read further (and logged once per sender and name).
//
// Without a session bus the centre logs that once, and posting and observing
// do nothing: post() returns false and addObserver() returns kNoObserver.
class DistributedNotificationCenter {
  public:
    using Observer = NotificationCenter::Observer;
    using ObserverId = std::uint64_t;

    static constexpr ObserverId kNoObserver = 0;
    static constexpr const char* kPath = "/com/danovik/Kalvero";
    static constexpr const char* kInterface = "com.danovik.Kalvero.Notifications";
    static constexpr const char* kSignal = "Posted";

    static DistributedNotificationCenter& defaultCenter();

    ~DistributedNotificationCenter();

    // Sends the notification at once; false when there is no session bus or
    // the bus refused the message.
    bool post(const std::string& name, const UserInfo& userInfo = {});
    // Calls `observer` for every notification of that name from any sender;
    // with `limits`, only for those within them (the limits then hold for
    // every observer of the name in this process).
    ObserverId addObserver(const std::string& name, Observer observer,
                           std::optional<PayloadLimits> limits = std::nullopt);
    void removeObserver(ObserverId id);

    // For the bus receiver, on the main thread: whether anyone here observes
    // `name`, and within which limits (none: any size).
    struct Interest {
        bool observed = false;
        std::optional<PayloadLimits> limits;
    };
    Interest interestIn(const std::string& name);
    void deliver(const std::string& name, const UserInfo& userInfo);

  private:
    struct Entry {
        ObserverId id;
        std::string name;
        std::shared_ptr<Observer> observer;
    };

    DistributedNotificationCenter() = default;
    bool isRegistered(ObserverId id);
    // Makes the receiver on the main thread when there is none.
    bool listen();

    std::mutex mutex_;
    std::vector<Entry> entries_;
    std::map<std::string, PayloadLimits> limits_;
    ObserverId nextId_ = 1;
    std::shared_ptr<BusReceiver> receiver_;
    // Drops the receiver when the Qt application that runs it goes away.
    QMetaObject::Connection appGone_;
};

}  // namespace kalvero::platform
