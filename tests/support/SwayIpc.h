#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QJsonDocument>
#include <cstdint>
#include <cstring>
#include <string>

namespace kalvero::test {

// A connection to sway's IPC socket, as swaymsg speaks it: each message is
// "i3-ipc", the payload's length and the message's type (32 bits each, in
// the machine's order), then the payload; a reply comes the same way.
// A connection that fails answers every request with a null document.
class SwayIpc {
  public:
    enum Type : uint32_t { RunCommand = 0, GetOutputs = 3, GetTree = 4, GetInputs = 100 };

    explicit SwayIpc(const std::string& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof(address.sun_path)) {
            return;
        }
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socket_ >= 0 &&
            ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            ::close(socket_);
            socket_ = -1;
        }
    }
    ~SwayIpc() {
        if (socket_ >= 0) {
            ::close(socket_);
        }
    }
    SwayIpc(const SwayIpc&) = delete;
    SwayIpc& operator=(const SwayIpc&) = delete;

    bool connected() const { return socket_ >= 0; }

    // The reply to one request, or null when the connection failed.
    QJsonDocument ask(Type type, const QByteArray& payload = {}) {
        QByteArray message(kMagic, sizeof(kMagic));
        const uint32_t header[2] = {static_cast<uint32_t>(payload.size()), type};
        message.append(reinterpret_cast<const char*>(header), sizeof(header));
        message.append(payload);
        if (!writeAll(message)) {
            return {};
        }
        const QByteArray head = readExactly(sizeof(kMagic) + sizeof(header));
        if (head.size() != static_cast<qsizetype>(sizeof(kMagic) + sizeof(header))) {
            return {};
        }
        uint32_t replied[2];
        std::memcpy(replied, head.constData() + sizeof(kMagic), sizeof(replied));
        return QJsonDocument::fromJson(readExactly(replied[0]));
    }

  private:
    static constexpr char kMagic[6] = {'i', '3', '-', 'i', 'p', 'c'};

    bool writeAll(const QByteArray& bytes) {
        for (qsizetype sent = 0; socket_ >= 0 && sent < bytes.size();) {
            const ssize_t n = ::send(socket_, bytes.constData() + sent,
                                     static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
            if (n <= 0) {
                fail();
                return false;
            }
            sent += n;
        }
        return socket_ >= 0;
    }

    QByteArray readExactly(std::size_t count) {
        QByteArray bytes(static_cast<qsizetype>(count), '\0');
        for (std::size_t got = 0; socket_ >= 0 && got < count;) {
            const ssize_t n = ::read(socket_, bytes.data() + got, count - got);
            if (n <= 0) {
                fail();
                return {};
            }
            got += static_cast<std::size_t>(n);
        }
        return socket_ >= 0 ? bytes : QByteArray();
    }

    void fail() {
        ::close(socket_);
        socket_ = -1;
    }

    int socket_ = -1;
};

}  // namespace kalvero::test
