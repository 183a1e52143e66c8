#include "platform/ipc/SessionBus.h"

#include <dlfcn.h>

#include <QDBusConnection>
#include <atomic>
#include <limits>
#include <mutex>

#include "platform/core/LogSink.h"

namespace kalvero::platform {

namespace {

// libdbus stops reading a connection while the messages it has handed out
// and not yet freed pass a size (63 MiB by default), and resumes only when
// the freeing thread can wake the connection's own; freed on the main
// thread, the connection may never read again, and every call waits
// forever. The receiver frees oversized messages at once, so the connection
// may read on whatever arrives.
void letTheConnectionRead(const QDBusConnection& bus) {
    using SetSize = void (*)(void*, long);
    static const auto setMaxReceivedSize = reinterpret_cast<SetSize>(
        ::dlsym(RTLD_DEFAULT, "dbus_connection_set_max_received_size"));
    if (setMaxReceivedSize != nullptr && bus.internalPointer() != nullptr) {
        setMaxReceivedSize(bus.internalPointer(), std::numeric_limits<long>::max() / 2);
    }
}

}  // namespace

bool SessionBus::available() {
    if (QDBusConnection::sessionBus().isConnected()) {
        static std::once_flag reading;
        std::call_once(reading, [] { letTheConnectionRead(QDBusConnection::sessionBus()); });
        return true;
    }
    static std::atomic<bool> logged{false};
    if (!logged.exchange(true)) {
        LogSink::standardOutput(
            "No D-Bus session bus: notifications between the programs are off, and a "
            "program's instance is told by its lock file alone.");
    }
    return false;
}

}  // namespace kalvero::platform
