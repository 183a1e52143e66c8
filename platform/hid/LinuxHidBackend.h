#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/hid/HidBackend.h"

namespace kalvero::platform {

// Real devices: hidraw nodes found with libudev, plug events from a udev
// monitor on a thread of its own.
class LinuxHidBackend : public HidBackend {
  public:
    LinuxHidBackend();
    ~LinuxHidBackend() override;

    std::vector<std::shared_ptr<HidDevice>> devices() override;
    std::string name() const override { return "hidraw"; }

  protected:
    void startWatching() override;

  private:
    struct Monitor;

    std::shared_ptr<HidDevice> deviceForNode(const std::string& sysPath,
                                             const std::string& devNode);
    void scan();
    void watch();

    std::mutex mutex_;
    // Present devices by device node, in the order they were found.
    std::vector<std::pair<std::string, std::shared_ptr<HidDevice>>> devices_;
    std::unique_ptr<Monitor> monitor_;
    std::thread monitorThread_;
};

}  // namespace kalvero::platform
