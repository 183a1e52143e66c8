/*
 * Broadcasts notifications as session bus signals and hands incoming ones to the observers of this
 * process. The first addObserver() makes a BusReceiver on the main thread; for each signal it asks
 * interestIn() whether to read the payload and then calls deliver(). The observer list, the limits
 * and the receiver are guarded by mutex_, which is not held while observers run.
 */
#include "platform/ipc/DistributedNotificationCenter.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QString>
#include <algorithm>

#include "platform/core/MainThread.h"
#include "platform/ipc/BusReceiver.h"
#include "platform/ipc/SessionBus.h"

namespace kalvero::platform {
namespace {

QDBusArgument stringDictionary(const UserInfo& userInfo) {
    QDBusArgument map;
    // The types are named up front, so an empty dictionary also has the signature a{ss}, without
    // which the receiver would reject the signal.
    map.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QString>());
    for (const auto& [key, value] : userInfo) {
        map.beginMapEntry();
        map << QString::fromStdString(key) << QString::fromStdString(value);
        map.endMapEntry();
    }
    map.endMap();
    return map;
}

}  // namespace

DistributedNotificationCenter& DistributedNotificationCenter::defaultCenter() {
    static DistributedNotificationCenter center;
    return center;
}

DistributedNotificationCenter::~DistributedNotificationCenter() {
    // The handler captures this, so it must not outlive the centre when the application is
    // destroyed later.
    QObject::disconnect(appGone_);
}

bool DistributedNotificationCenter::post(const std::string& name, const UserInfo& userInfo) {
    if (!SessionBus::available()) {
        return false;
    }
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, kSignal);
    signal << QString::fromStdString(name) << QVariant::fromValue(stringDictionary(userInfo));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.send(signal)) {
        return false;
    }
    // Sending only queues the signal. One call that waits for the bus's
    // answer goes out after it, so the signal has left this process when
    // post() returns, even when the process ends right after.
    bus.interface()->isServiceRegistered(bus.baseService());
    return true;
}

DistributedNotificationCenter::ObserverId DistributedNotificationCenter::addObserver(
    const std::string& name, Observer observer, std::optional<PayloadLimits> limits) {
    // Must come before the lock: listen() takes mutex_ on the main thread while this thread waits
    // for it, so holding it here would deadlock.
    if (!listen()) {
        return kNoObserver;
    }
    std::lock_guard lock(mutex_);
    if (limits) {
        // Limits belong to the name: new ones replace the old, and removing an observer leaves
        // them in place.
        limits_[name] = std::move(*limits);
    }
    const ObserverId id = nextId_++;
    // The function is shared so that the copies made by deliver() keep it alive even if the
    // observer removes itself while it runs.
    entries_.push_back(Entry{id, name, std::make_shared<Observer>(std::move(observer))});
    return id;
}

void DistributedNotificationCenter::removeObserver(ObserverId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

bool DistributedNotificationCenter::listen() {
    if (!SessionBus::available()) {
        return false;
    }
    bool listening = false;
    // The receiver gets its signals on the thread that makes it, hence the main thread. Waiting
    // for the result also keeps the captured local valid.
    runOnMainAndWait([&] {
        std::lock_guard lock(mutex_);
        if (!receiver_) {
            auto receiver = std::make_shared<BusReceiver>(*this);
            if (!receiver->isListening()) {
                // Nothing is stored, so this addObserver() fails and the next one tries again.
                return;
            }
            // The receiver belongs to the main loop of this Qt application;
            // a later application gets a new one.
            if (QCoreApplication* app = QCoreApplication::instance()) {
                // Drops the link to an earlier application, leaving one handler at a time.
                QObject::disconnect(appGone_);
                appGone_ = QObject::connect(app, &QObject::destroyed, [this] {
                    std::lock_guard appLock(mutex_);
                    receiver_.reset();
                });
            }
            receiver_ = std::move(receiver);
        }
        listening = true;
    });
    return listening;
}

bool DistributedNotificationCenter::isRegistered(ObserverId id) {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](const Entry& e) { return e.id == id; });
}

DistributedNotificationCenter::Interest DistributedNotificationCenter::interestIn(
    const std::string& name) {
    std::lock_guard lock(mutex_);
    Interest interest;
    interest.observed = std::any_of(entries_.begin(), entries_.end(),
                                    [&](const Entry& e) { return e.name == name; });
    if (const auto found = limits_.find(name); found != limits_.end()) {
        interest.limits = found->second;
    }
    return interest;
}

void DistributedNotificationCenter::deliver(const std::string& name, const UserInfo& userInfo) {
    // Matches are copied and called without the lock, so an observer can call removeObserver()
    // without deadlocking. Observers added during the delivery are not in the copy and miss this
    // post.
    std::vector<Entry> matching;
    {
        std::lock_guard lock(mutex_);
        std::copy_if(entries_.begin(), entries_.end(), std::back_inserter(matching),
                     [&](const Entry& e) { return e.name == name; });
    }
    // An observer may remove itself or others while the post is delivered.
    for (const Entry& e : matching) {
        // Asked again before each call: if observer 1 removes observer 2, number 2 is skipped
        // although it is in the copy.
        if (isRegistered(e.id)) {
            (*e.observer)(name, userInfo);
        }
    }
}

}  // namespace kalvero::platform
