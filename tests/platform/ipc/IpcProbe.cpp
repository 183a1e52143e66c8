// kalvero-ipc-probe post <name> [<key>=<value> ...]
//     posts one notification and exits (0 when the bus took it).
// kalvero-ipc-probe flood <name> <count>
//     posts `count` oversized notifications from one connection, by turns
//     two texts of 20 MiB ("DeviceLocation", "DeviceName") and 300,000 keys.
// kalvero-ipc-probe ping <bus name>
//     calls the program that owns the name; prints how long the answer took
//     ("answered <ms> ms") and exits 0 when it came.
// kalvero-ipc-probe hold <bundle identifier>
//     claims the program's instance, prints the outcome ("claim: " and First,
//     AlreadyRunning or Failed) and holds it until its standard input closes.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QElapsedTimer>
#include <QMap>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/ipc/ProgramInstance.h"
#include "support/HoldUntilInputCloses.h"

namespace {

using kalvero::platform::DistributedNotificationCenter;
using kalvero::platform::ProgramInstance;

int post(int argc, char** argv) {
    kalvero::platform::UserInfo userInfo;
    for (int i = 3; i < argc; ++i) {
        const std::string pair = argv[i];
        const auto equals = pair.find('=');
        userInfo[pair.substr(0, equals)] =
            equals == std::string::npos ? "" : pair.substr(equals + 1);
    }
    return DistributedNotificationCenter::defaultCenter().post(argv[2], userInfo) ? 0 : 1;
}

// The centre's signal for a notification, as post() sends it.
QDBusMessage posted(const std::string& name, const QMap<QString, QString>& userInfo) {
    QDBusMessage signal = QDBusMessage::createSignal(DistributedNotificationCenter::kPath,
                                                     DistributedNotificationCenter::kInterface,
                                                     DistributedNotificationCenter::kSignal);
    signal << QString::fromStdString(name) << QVariant::fromValue(userInfo);
    return signal;
}

// Each large notification is built once and sent `count` times in all.
int flood(const std::string& name, int count) {
    qDBusRegisterMetaType<QMap<QString, QString>>();
    const QString text(20 * 1024 * 1024, QLatin1Char('7'));
    QMap<QString, QString> manyKeys;
    for (int i = 0; i < 300000; ++i) {
        manyKeys.insert("key" + QString::number(i), "1");
    }
    const QDBusMessage messages[] = {posted(name, {{"DeviceLocation", text}, {"DeviceName", text}}),
                                     posted(name, manyKeys)};
    QDBusConnection bus = QDBusConnection::sessionBus();
    for (int i = 0; i < count; ++i) {
        if (!bus.send(messages[i % 2])) {
            return 1;
        }
    }
    // Sending only queues: one call answered by the bus comes after them.
    const QDBusMessage reply = bus.call(QDBusMessage::createMethodCall(
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.Peer", "Ping"));
    return reply.type() == QDBusMessage::ReplyMessage ? 0 : 1;
}

int ping(const QString& busName) {
    QElapsedTimer answer;
    answer.start();
    // Answered by the program's own connection, which reads what the bus
    // queued for it in order: a program that stops reading never answers.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(busName, "/", "org.freedesktop.DBus.Peer", "Ping"),
        QDBus::Block, 120000);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        std::printf("no answer: %s\n", qPrintable(reply.errorMessage()));
        return 1;
    }
    std::printf("answered %lld ms\n", static_cast<long long>(answer.elapsed()));
    return 0;
}

int hold(const char* bundleIdentifier) {
    ProgramInstance instance(bundleIdentifier);
    const ProgramInstance::Claim claim = instance.claim();
    const char* text = claim == ProgramInstance::Claim::First            ? "First"
                       : claim == ProgramInstance::Claim::AlreadyRunning ? "AlreadyRunning"
                                                                         : "Failed";
    return kalvero::test::holdUntilInputCloses(std::string("claim: ") + text);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::string command = argc > 2 ? argv[1] : "";
    if (command == "post") {
        return post(argc, argv);
    }
    if (command == "hold" && argc == 3) {
        return hold(argv[2]);
    }
    if (command == "flood" && argc == 4) {
        return flood(argv[2], std::atoi(argv[3]));
    }
    if (command == "ping" && argc == 3) {
        return ping(argv[2]);
    }
    std::fprintf(stderr,
                 "usage: kalvero-ipc-probe post <name> [k=v...] | flood <name> <count>"
                 " | ping <bus name> | hold <bundle id>\n");
    return 2;
}
