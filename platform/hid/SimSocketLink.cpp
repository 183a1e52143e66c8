#include "platform/hid/SimSocketLink.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>

#include "platform/core/LogSink.h"

namespace kalvero::platform {
namespace {

// How long the reader thread stays aside after the last caller read.
constexpr auto kStandAside = std::chrono::milliseconds(5);

}  // namespace

SimSocketLink::Connection::Connection() : wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

SimSocketLink::Connection::~Connection() {
    if (wake >= 0) {
        ::close(wake);
    }
}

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
    bool readerWaits = false;
    {
        std::lock_guard turnsLock(connection->turns);
        ++connection->callers;
        readerWaits = connection->readerWaits;
    }
    if (readerWaits && connection->wake >= 0) {
        ::eventfd_write(connection->wake, 1);
    }
    // The reader thread looks again by itself: waking it at every leave would
    // cost the caller more than the reader thread's few looks.
    struct Leave {
        Connection& connection;
        ~Leave() {
            std::lock_guard turnsLock(connection.turns);
            --connection.callers;
            connection.lastCaller = std::chrono::steady_clock::now();
        }
    } leave{*connection};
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
        {
            std::unique_lock turnsLock(connection->turns);
            while (connection->callers > 0 ||
                   std::chrono::steady_clock::now() < connection->lastCaller + kStandAside) {
                turnsLock.unlock();
                std::this_thread::sleep_for(kStandAside);
                turnsLock.lock();
            }
            connection->readerWaits = true;
        }
        // Waits without the lock: a caller may come meanwhile (and calls this
        // thread out through `wake`), and what it leaves (nothing, or lines
        // for others) is taken up here after it.
        pollfd waits[2] = {{connection->socket->fd(), POLLIN, 0}, {connection->wake, POLLIN, 0}};
        ::poll(waits, connection->wake >= 0 ? 2 : 1, -1);
        {
            std::lock_guard turnsLock(connection->turns);
            connection->readerWaits = false;
        }
        if ((waits[1].revents & POLLIN) != 0) {
            eventfd_t calls = 0;
            ::eventfd_read(connection->wake, &calls);
        }
        if (waits[0].revents == 0) {
            continue;
        }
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
