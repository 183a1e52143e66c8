#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/hid/SimLink.h"
#include "platform/hid/UnixLineSocket.h"

namespace kalvero::platform {

// The link to a kalvero-devsim server over its Unix socket; a reader thread
// hands the server's lines to the handler.
class SimSocketLink : public SimLink {
  public:
    explicit SimSocketLink(std::string socketPath);
    ~SimSocketLink() override;

    bool connect(LineHandler onLine, ClosedHandler onClosed, std::string& error) override;
    bool send(std::string_view line) override;
    void disconnect() override;
    std::string name() const override { return socketPath_; }

  private:
    void read(const std::shared_ptr<UnixLineSocket>& socket, LineHandler onLine,
              ClosedHandler onClosed);

    std::string socketPath_;
    std::mutex mutex_;  // socket_: senders take their own reference
    std::shared_ptr<UnixLineSocket> socket_;
    std::thread reader_;
};

}  // namespace kalvero::platform
