#pragma once

#include <memory>
#include <mutex>

#include "devsim/DeviceServer.h"
#include "platform/hid/SimLink.h"

namespace kalvero::devsim {

// A simulator link straight into a DeviceServer of the same process: the same
// messages as over the socket, without the socket. Requests are handled on the
// calling thread, so the reply (and a device's immediate answer) has arrived
// when send() returns.
class InProcessLink : public platform::SimLink {
  public:
    explicit InProcessLink(std::shared_ptr<DeviceServer> server);
    ~InProcessLink() override;

    bool connect(LineHandler onLine, ClosedHandler onClosed, std::string& error) override;
    bool send(std::string_view line) override;
    void disconnect() override;
    std::string name() const override { return "in-process"; }

  private:
    std::shared_ptr<DeviceServer> server_;
    std::mutex mutex_;
    std::shared_ptr<ServerSession> session_;
    ClosedHandler onClosed_;
};

}  // namespace kalvero::devsim
