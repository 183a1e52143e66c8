#include "platform/ipc/SessionBus.h"

#include <QDBusConnection>
#include <atomic>

#include "platform/core/LogSink.h"

namespace kalvero::platform {

bool SessionBus::available() {
    if (QDBusConnection::sessionBus().isConnected()) {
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
