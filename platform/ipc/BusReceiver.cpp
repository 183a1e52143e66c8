#include "platform/ipc/BusReceiver.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QString>
#include <algorithm>
#include <optional>

#include "platform/core/LogSink.h"
#include "platform/ipc/DistributedNotificationCenter.h"

namespace kalvero::platform {

BusReceiver::BusReceiver(DistributedNotificationCenter& center) : center_(center) {
    listening_ = QDBusConnection::sessionBus().connect(
        QString(), DistributedNotificationCenter::kPath, DistributedNotificationCenter::kInterface,
        DistributedNotificationCenter::kSignal, this, SLOT(posted(QDBusMessage)));
    // The bus is asked to route the signal without waiting for its answer. One
    // call that does wait puts the request behind us, so a notification
    // posted after addObserver() has returned is never missed.
    if (listening_) {
        QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QDBusConnection::sessionBus().baseService());
    }
}

// The bus drops its routes to a receiver when the receiver goes away.
BusReceiver::~BusReceiver() = default;

namespace {

// Longer than any name the suite's programs observe: not read further.
constexpr qsizetype kLongestName = 64;

// Characters (code points) of a text whose UTF-16 length is known to be small.
std::size_t characters(const QString& text) {
    return static_cast<std::size_t>(
        text.size() -
        std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isLowSurrogate(); }));
}

// Whether `text` has at most `longest` characters; a text of more than
// twice as many UTF-16 units has more, whatever they are.
bool fits(const QString& text, std::size_t longest) {
    return static_cast<std::size_t>(text.size()) <= 2 * longest && characters(text) <= longest;
}

// One key and its value into `userInfo`; false, with nothing taken, when
// either is beyond the limits (the value is then not even read).
bool readEntry(const QDBusArgument& entry, const std::optional<PayloadLimits>& limits,
               UserInfo& userInfo) {
    QString key;
    entry >> key;
    if (limits && !fits(key, limits->longestKey())) {
        return false;
    }
    QString value;
    entry >> value;
    std::string keyText = key.toStdString();
    if (limits && !fits(value, limits->longestValue(keyText))) {
        return false;
    }
    userInfo[std::move(keyText)] = value.toStdString();
    return true;
}

// The dictionary, read entry by entry so that one beyond the limits stops
// the reading; none when the payload is beyond them.
std::optional<UserInfo> readUserInfo(const QDBusArgument& map,
                                     const std::optional<PayloadLimits>& limits) {
    UserInfo userInfo;
    bool within = true;
    std::size_t entries = 0;
    map.beginMap();
    while (within && !map.atEnd()) {
        if (limits && ++entries > limits->keys) {
            within = false;
            break;
        }
        map.beginMapEntry();
        within = readEntry(map, limits, userInfo);
        map.endMapEntry();
    }
    // Ending the map, also with entries left unread, lets its reader go.
    map.endMap();
    if (!within) {
        return std::nullopt;
    }
    return userInfo;
}

}  // namespace

void BusReceiver::posted(const QDBusMessage& message) {
    // Any program on the bus may send this signal: take only the exact shape,
    // and only a notification someone here observes, within its limits.
    const QList<QVariant> arguments = message.arguments();
    if (message.signature() != "sa{ss}" || arguments.size() != 2) {
        return;
    }
    const QString name = arguments.at(0).toString();
    if (name.size() > kLongestName) {
        return;
    }
    const std::string nameText = name.toStdString();
    const DistributedNotificationCenter::Interest interest = center_.interestIn(nameText);
    if (!interest.observed) {
        return;
    }
    const std::optional<UserInfo> userInfo =
        readUserInfo(arguments.at(1).value<QDBusArgument>(), interest.limits);
    if (!userInfo) {
        reportOversized(message.service().toStdString(), nameText);
        return;
    }
    center_.deliver(nameText, *userInfo);
}

void BusReceiver::reportOversized(const std::string& sender, const std::string& name) {
    if (reported_.emplace(sender, name).second) {
        LogSink::standardOutput("Dropped an oversized \"" + name + "\" from " + sender +
                                " (not logged again for this sender)");
    }
}

}  // namespace kalvero::platform
