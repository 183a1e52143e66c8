#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "devsim/DeviceModel.h"
#include "devsim/DeviceSpec.h"
#include "devsim/Fault.h"
#include "devsim/FrameLog.h"
#include "platform/hid/HidTypes.h"

namespace kalvero::devsim {

// One device on the simulated bus: a model at a location, with its frame log
// and the faults waiting for the next frames.
class SimulatedDevice {
  public:
    // An input report to send, `delay` seconds after the frame. A device
    // answers in the order it took the frames: `due` is the Clock time it
    // goes out when an earlier answer holds it back or it is late itself,
    // 0 when it goes out at once.
    struct Delivery {
        double delay = 0;
        platform::HidStatus status = platform::HidStatus::Success;
        std::vector<std::uint8_t> bytes;
        double due = 0;
    };
    enum class PlugChange { None, Unplug, Replug };
    struct WriteOutcome {
        platform::HidStatus status = platform::HidStatus::Success;
        std::vector<Delivery> deliveries;
        PlugChange plug = PlugChange::None;
        double plugDelay = 0;
    };

    SimulatedDevice(DeviceSpec spec, std::unique_ptr<DeviceModel> model);

    const DeviceSpec& spec() const { return spec_; }
    std::int64_t location() const { return spec_.location; }
    // The handle clients know this device by; a new one after each plug.
    std::int64_t handle() const { return handle_; }
    void setHandle(std::int64_t handle) { handle_ = handle; }
    const platform::HidDeviceProperties& properties() const { return properties_; }

    // One output report from a client (report ID byte first).
    WriteOutcome write(std::span<const std::uint8_t> report);
    std::vector<std::uint8_t> getReport(std::uint8_t reportID);

    void addFault(const Fault& fault);
    void clearFaults();
    bool control(std::string_view name, std::span<const std::int64_t> arguments,
                 std::string& error);
    // A delivery with a `due` time has gone out (or was dropped).
    void dueDelivered();
    // Runs `task` on the model while no frame is being handled.
    void withModel(const std::function<void(DeviceModel&)>& task);

    FrameLog& frameLog() { return frameLog_; }

  private:
    // The waiting fault that applies to `report`, counted off.
    std::optional<Fault> takeFault(std::span<const std::uint8_t> report);
    void applyFault(const Fault& fault, std::vector<std::vector<std::uint8_t>>& replies,
                    WriteOutcome& outcome);
    // Gives the deliveries their times: none before an answer still held back.
    void keepOrder(std::vector<Delivery>& deliveries);

    const DeviceSpec spec_;
    platform::HidDeviceProperties properties_;
    std::atomic<std::int64_t> handle_{0};
    std::mutex mutex_;  // the model and the faults
    std::unique_ptr<DeviceModel> model_;
    std::deque<Fault> faults_;
    // Answers held back until the next frame the device takes, which they precede.
    std::vector<Delivery> held_;
    int dueCount_ = 0;    // deliveries with a time that have not gone out yet
    double lastDue_ = 0;  // the latest of their times
    FrameLog frameLog_;
};

}  // namespace kalvero::devsim
