#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/hid/HidBackend.h"
#include "platform/hid/HidInterface.h"

namespace kalvero::platform {

// A view of the present HID devices through a set of matching dictionaries
// (tried as alternatives), with plug callbacks.
//
// copyDevices() works whether or not the manager is open. Once the manager is
// open and a callback is set, the callbacks are called on the main thread
// (through platform::runOnMain; without a Qt application, on the backend's
// thread): the matching callback once for every matching device, including
// each device already present at that moment (those arrive in a call posted to
// the main loop, so they come when the main loop next runs), and the removal
// callback when such a device goes away. A device that leaves before its
// arrival was delivered is reported in neither. Callbacks stop with close() or
// the manager's destruction; a call already posted is then dropped.
class HidManager {
  public:
    using DeviceCallback = std::function<void(const std::shared_ptr<HidInterface>& device)>;

    // Uses the process's backend (HidBackend::current()).
    HidManager();
    explicit HidManager(std::shared_ptr<HidBackend> backend);
    ~HidManager();
    HidManager(const HidManager&) = delete;
    HidManager& operator=(const HidManager&) = delete;

    // Replaces the matching dictionaries. An empty list matches every device.
    void setDeviceMatching(std::vector<HidMatching> matching);
    // Starts following plug events; Success, or Error when the backend cannot
    // watch (the reason is logged). Opening an open manager does nothing.
    HidStatus open();
    void close();
    bool isOpen() const;

    // The present devices that match, in the backend's order.
    std::vector<std::shared_ptr<HidInterface>> copyDevices() const;

    void setDeviceMatchingCallback(DeviceCallback callback);
    void setDeviceRemovalCallback(DeviceCallback callback);

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace kalvero::platform
