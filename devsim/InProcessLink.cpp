/*
 * Passes lines between a client and a server session by direct calls. The mutex guards only the
 * session and the closed handler; both are copied or moved out before use, so a handler may call
 * back into the link without deadlock.
 */
#include "devsim/InProcessLink.h"

namespace kalvero::devsim {

InProcessLink::InProcessLink(std::shared_ptr<DeviceServer> server) : server_(std::move(server)) {}

InProcessLink::~InProcessLink() {
    disconnect();
}

bool InProcessLink::connect(LineHandler onLine, ClosedHandler onClosed, std::string&) {
    disconnect();
    {
        std::lock_guard lock(mutex_);
        onClosed_ = std::move(onClosed);
    }
    auto session =
        server_->connect([onLine](const std::string& line) { onLine(line); }, "in-process client");
    std::lock_guard lock(mutex_);
    session_ = std::move(session);
    return true;
}

bool InProcessLink::send(std::string_view line) {
    std::shared_ptr<ServerSession> session;
    {
        std::lock_guard lock(mutex_);
        session = session_;
    }
    if (!session) {
        return false;
    }
    // A line the session does not accept ends the connection, and the closed handler runs before
    // send() returns false.
    if (!session->handleLine(line)) {
        disconnect();
        return false;
    }
    return true;
}

void InProcessLink::disconnect() {
    std::shared_ptr<ServerSession> session;
    ClosedHandler onClosed;
    {
        std::lock_guard lock(mutex_);
        // Taking both out under the lock lets only one of two concurrent calls close the session
        // and report it.
        session = std::move(session_);
        onClosed = std::move(onClosed_);
        session_.reset();
        onClosed_ = nullptr;
    }
    if (session) {
        session->close();
        if (onClosed) {
            onClosed();
        }
    }
}

}  // namespace kalvero::devsim
