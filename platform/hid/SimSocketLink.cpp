#include "platform/hid/SimSocketLink.h"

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
    {
        std::lock_guard lock(mutex_);
        socket_ = socket;
    }
    reader_ = std::thread([this, socket, onLine = std::move(onLine),
                           onClosed = std::move(onClosed)] { read(socket, onLine, onClosed); });
    return true;
}

bool SimSocketLink::send(std::string_view line) {
    std::shared_ptr<UnixLineSocket> socket;
    {
        std::lock_guard lock(mutex_);
        socket = socket_;
    }
    return socket && socket->sendLine(line);
}

void SimSocketLink::disconnect() {
    std::shared_ptr<UnixLineSocket> socket;
    {
        std::lock_guard lock(mutex_);
        socket = std::move(socket_);
        socket_.reset();
    }
    if (socket) {
        socket->shutdown();
    }
    if (reader_.joinable()) {
        reader_.join();
    }
}

void SimSocketLink::read(const std::shared_ptr<UnixLineSocket>& socket, LineHandler onLine,
                         ClosedHandler onClosed) {
    std::string error;
    while (auto line = socket->readLine(error)) {
        onLine(*line);
    }
    if (!error.empty()) {
        LogSink::standardOutput("kalvero-devsim link " + socketPath_ + ": " + error);
    }
    onClosed();
}

}  // namespace kalvero::platform
