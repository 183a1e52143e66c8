#include "platform/hid/SimSocketLink.h"

#include "platform/core/LogSink.h"

namespace kalvero::platform {

SimSocketLink::SimSocketLink(std::string socketPath) : socketPath_(std::move(socketPath)) {}

SimSocketLink::~SimSocketLink() {
    disconnect();
}

bool SimSocketLink::connect(LineHandler onLine, ClosedHandler onClosed, std::string& error) {
    disconnect();  // what is left of an earlier connection
    socket_ = UnixLineSocket::connect(socketPath_, error);
    if (!socket_) {
        return false;
    }
    reader_ = std::thread([this, onLine = std::move(onLine), onClosed = std::move(onClosed)] {
        read(onLine, onClosed);
    });
    return true;
}

bool SimSocketLink::send(std::string_view line) {
    return socket_ && socket_->sendLine(line);
}

void SimSocketLink::disconnect() {
    if (socket_) {
        socket_->shutdown();
    }
    if (reader_.joinable()) {
        reader_.join();
    }
    socket_.reset();
}

void SimSocketLink::read(LineHandler onLine, ClosedHandler onClosed) {
    std::string error;
    while (auto line = socket_->readLine(error)) {
        onLine(*line);
    }
    if (!error.empty()) {
        LogSink::standardOutput("kalvero-devsim link " + socketPath_ + ": " + error);
    }
    onClosed();
}

}  // namespace kalvero::platform
