#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/hid/HidBackend.h"
#include "platform/hid/SimClient.h"
#include "platform/hid/SimLink.h"

namespace kalvero::platform {

// The device simulator's devices: a client of kalvero-devsim. The link is the
// Unix socket of a running server (SimSocketLink), or, in tests and
// benchmarks, a server in the same process (devsim's in-process link).
// Protocol: devsim/README.md and SimProtocol.h.
class SimHidBackend : public HidBackend {
  public:
    // Connects to the server at `socketPath` (lazily, on first use).
    explicit SimHidBackend(std::string socketPath);
    explicit SimHidBackend(std::shared_ptr<SimLink> link);
    ~SimHidBackend() override;

    std::vector<std::shared_ptr<HidInterface>> devices() override;
    std::string name() const override;

  protected:
    bool startWatching() override;

  private:
    std::shared_ptr<SimClient> client_;
};

}  // namespace kalvero::platform
