#include "platform/hid/SimSocketLink.h"

#include <algorithm>

#include "platform/core/LogSink.h"

namespace kalvero::platform {

SimSocketLink::SimSocketLink(std::string socketPath) : socketPath_(std::move(socketPath)) {}

SimSocketLink::~SimSocketLink() {
    disconnect();
}

bool SimSocketLink::connect(LineHandler onLine, ClosedHandler onClosed, std::string& error) {
    disconnect();  // what is left of an earlier connection
    std::shared_ptr<UnixLineSocket> socket = UnixLineSocket::connect(socketPath_, error);
    if (!socket) {
        return false;
    }
    auto connection = std::make_shared<Connection>();
    connection->socket = std::move(socket);
    connection->onLine = std::move(onLine);
    connection->onClosed = std::move(onClosed);
    {
        std::lock_guard lock(mutex_);
        connection_ = connection;
    }
    reader_ = std::thread([connection, path = socketPath_] { runReader(connection, path); });
    return true;
}

std::shared_ptr<SimSocketLink::Connection> SimSocketLink::current() {
    std::lock_guard lock(mutex_);
    return connection_;
}

bool SimSocketLink::send(std::string_view line) {
    const std::shared_ptr<Connection> connection = current();
    return connection && connection->socket->sendLine(line);
}

void SimSocketLink::disconnect() {
    std::shared_ptr<Connection> connection;
    {
        std::lock_guard lock(mutex_);
        connection = std::move(connection_);
        connection_.reset();
    }
    if (connection) {
        connection->socket->shutdown();
    }
    if (reader_.joinable()) {
        reader_.join();
    }
}

bool SimSocketLink::readOnCaller(std::chrono::nanoseconds wait, const std::function<bool()>& done) {
    const std::shared_ptr<Connection> connection = current();
    // A handler of a delivered line that waits for the server waits as before:
    // it cannot read while its own thread delivers.
    if (!connection || connection->reader.load() == std::this_thread::get_id()) {
        return false;
    }
    std::lock_guard lock(connection->reading);
    if (connection->ended) {
        return false;
    }
    if (done()) {
        return true;
    }
    // Rounded up: a wait shorter than a millisecond must not turn into a spin.
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
    readAndDeliver(*connection, static_cast<int>(std::max<std::int64_t>(milliseconds, 0)),
                   socketPath_);
    return true;
}

void SimSocketLink::runReader(const std::shared_ptr<Connection>& connection,
                              const std::string& socketPath) {
    while (true) {
        // Waits without the lock: a caller may be reading meanwhile, and what
        // it leaves (nothing, or lines for others) is taken up here after it.
        connection->socket->waitReadable(-1);
        std::lock_guard lock(connection->reading);
        if (!readAndDeliver(*connection, 0, socketPath)) {
            return;
        }
    }
}

bool SimSocketLink::readAndDeliver(Connection& connection, int milliseconds,
                                   const std::string& socketPath) {
    if (connection.ended) {
        return false;
    }
    connection.reader = std::this_thread::get_id();
    std::string error;
    const UnixLineSocket::Fill filled = connection.socket->fill(milliseconds, error);
    while (filled == UnixLineSocket::Fill::Data && error.empty()) {
        std::optional<std::string> line = connection.socket->takeLine(error);
        if (!line) {
            break;
        }
        connection.onLine(*line);
    }
    const bool going = filled != UnixLineSocket::Fill::End &&
                       filled != UnixLineSocket::Fill::Failed && error.empty();
    if (!going) {
        if (!error.empty()) {
            LogSink::standardOutput("kalvero-devsim link " + socketPath + ": " + error);
        }
        connection.ended = true;
        connection.onClosed();
    }
    connection.reader = std::thread::id();
    return going;
}

}  // namespace kalvero::platform
