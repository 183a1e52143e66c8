#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/hid/HidBackend.h"
#include "platform/hid/StopPipe.h"

struct udev;
struct udev_monitor;

namespace kalvero::platform {

// Real devices: hidraw nodes found with libudev, their properties taken from
// the HID device above each node (bus type, IDs, report descriptor) and the USB
// or Bluetooth device above that (LocationID). Plug events come from a udev
// monitor on a thread of its own; each event rescans, so the list and the
// events always agree.
class LinuxHidBackend : public HidBackend {
  public:
    LinuxHidBackend();
    ~LinuxHidBackend() override;

    std::vector<std::shared_ptr<HidInterface>> devices() override;
    std::string name() const override { return "hidraw"; }

  protected:
    bool startWatching() override;

  private:
    struct Found {
        std::string key;  // node and HID device path: a replugged device is a new one
        HidDeviceProperties properties;
    };
    struct Entry {
        std::string key;
        std::shared_ptr<HidInterface> device;
    };

    std::vector<Found> enumerate();
    // Brings the list up to date and tells the listeners what changed.
    void rescan();
    void watch(int monitorFd);

    std::mutex mutex_;  // entries_
    std::vector<Entry> entries_;
    std::mutex scanMutex_;  // one rescan at a time, so events keep their order
    StopPipe stop_;
    std::thread monitorThread_;
    ::udev_monitor* monitor_ = nullptr;
    ::udev* udev_ = nullptr;
};

}  // namespace kalvero::platform
