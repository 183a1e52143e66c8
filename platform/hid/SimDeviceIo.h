#pragma once

#include <cstdint>
#include <memory>

#include "platform/hid/HidDeviceIo.h"
#include "platform/hid/SimClient.h"

namespace kalvero::platform {

// The input and output of one simulated device, as requests to kalvero-devsim.
class SimDeviceIo : public HidDeviceIo {
  public:
    SimDeviceIo(std::weak_ptr<SimClient> client, std::int64_t handle, std::uint64_t generation,
                bool numberedReports);

    HidStatus open(bool seize, ReportSink sink) override;
    void close() override;
    HidStatus write(std::span<const std::uint8_t> report) override;
    HidStatus getInputReport(std::uint8_t reportID, std::span<std::uint8_t> buffer,
                             std::size_t& length) override;
    // Holds nothing back: reports reach the device's queue in the order the
    // server sent them, without a round trip.
    // Reads the simulator's lines on the waiting thread.
    bool awaitInput(std::uint64_t seenWakes, double seconds) override;

  private:
    // The client, while the device's connection lasts.
    std::shared_ptr<SimClient> current() const;

    std::weak_ptr<SimClient> client_;
    const std::int64_t handle_;
    const std::uint64_t generation_;
    const bool numberedReports_;
};

}  // namespace kalvero::platform
