#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/hid/HidManager.h"

namespace kalvero::test {

// The plug events of the process's HID backend, as a watch made after the
// program's own sees them: the backend tells its watches one after the other
// in the order they were made, and each hands the event to the main loop, so
// once this watch has seen an event, the program's watch has handled it. As
// for any watch, a device that leaves before the watch's first look has run
// is reported in neither way: a test waits for its arrival first.
// Main thread only.
class PlugWatch {
  public:
    PlugWatch() {
        manager_.setDeviceMatchingCallback(
            [this](const auto& device) { arrived_.push_back(device->locationID()); });
        manager_.setDeviceRemovalCallback(
            [this](const auto& device) { removed_.push_back(device->locationID()); });
        manager_.open();
    }

    // How often this watch saw the device at `location` arrive (a device
    // present when it was made arrives once, as it does for the program).
    long arrivals(std::int64_t location) const {
        return std::count(arrived_.begin(), arrived_.end(), location);
    }
    long removals(std::int64_t location) const {
        return std::count(removed_.begin(), removed_.end(), location);
    }

  private:
    std::vector<std::int64_t> arrived_;
    std::vector<std::int64_t> removed_;
    // Last: it closes first, so no event reaches the lists as they go.
    platform::HidManager manager_;
};

}  // namespace kalvero::test
