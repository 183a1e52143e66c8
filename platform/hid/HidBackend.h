#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/hid/HidInterface.h"

namespace kalvero::platform {

// Where HID devices come from: real hidraw nodes (LinuxHidBackend) or the
// device simulator (SimHidBackend). Nothing above platform/hid knows which one
// runs; the process's backend is chosen once by the environment:
//   KALVERO_HID unset or "hidraw"  real devices
//   KALVERO_HID=sim                the simulator at its default socket
//                                  ($XDG_RUNTIME_DIR/kalvero-devsim.sock, else
//                                  /tmp/kalvero-devsim-<uid>.sock)
//   KALVERO_HID=sim:<socket>       the simulator at that socket
class HidBackend : public std::enable_shared_from_this<HidBackend> {
  public:
    // Observers of plug events; called on a backend thread, in order.
    struct Listener {
        std::function<void(const std::shared_ptr<HidInterface>&)> added;
        std::function<void(const std::shared_ptr<HidInterface>&)> removed;
    };

    virtual ~HidBackend() = default;

    // The devices present now.
    virtual std::vector<std::shared_ptr<HidInterface>> devices() = 0;
    // A short name for logs ("hidraw", "sim:<socket>").
    virtual std::string name() const = 0;

    // Registers a listener and returns its id for removeListener(). The
    // backend starts watching for plug events when the first one is added;
    // nothing (and no listener registered) when it cannot watch.
    std::optional<int> addListener(Listener listener);
    void removeListener(int id);

    // The process's backend, made from KALVERO_HID on first use. An unknown
    // value is logged and gives the hidraw backend.
    static std::shared_ptr<HidBackend> current();
    // Replaces the process's backend (tests and benchmarks that run the
    // simulator in process); managers made afterwards use it.
    static void setCurrent(std::shared_ptr<HidBackend> backend);
    // The backend a KALVERO_HID value names; empty text means hidraw.
    static std::shared_ptr<HidBackend> fromSetting(const std::string& setting);
    // The simulator socket used when KALVERO_HID is "sim" without a path.
    static std::string defaultSimSocketPath();

  protected:
    // Called once, when the first listener is added (from that caller's
    // thread); false, with the reason logged, when plug events cannot be had.
    virtual bool startWatching() { return true; }
    void notifyAdded(const std::shared_ptr<HidInterface>& device);
    void notifyRemoved(const std::shared_ptr<HidInterface>& device);

  private:
    std::vector<std::pair<int, Listener>> listenersCopy();

    std::mutex listenerMutex_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListenerId_ = 1;
    std::mutex watchMutex_;  // the start of watching
    bool watchStarted_ = false;
    bool watching_ = false;
};

}  // namespace kalvero::platform
