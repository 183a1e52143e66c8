#include "platform/ipc/BusReceiver.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMap>
#include <QString>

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

void BusReceiver::posted(const QDBusMessage& message) {
    // Any program on the bus may send this signal: take only the exact shape.
    const QList<QVariant> arguments = message.arguments();
    if (message.signature() != "sa{ss}" || arguments.size() != 2) {
        return;
    }
    const auto map = arguments.at(1).value<QDBusArgument>();
    QMap<QString, QString> entries;
    map >> entries;
    UserInfo userInfo;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        userInfo[it.key().toStdString()] = it.value().toStdString();
    }
    center_.deliver(arguments.at(0).toString().toStdString(), userInfo);
}

}  // namespace kalvero::platform
