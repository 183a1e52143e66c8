#pragma once

#include <memory>
#include <string>
#include <thread>

#include "platform/hid/HidDeviceIo.h"
#include "platform/hid/StopPipe.h"

namespace kalvero::platform {

// A hidraw node. Opening is retried for a moment while udev is still granting
// the user access to a node that has just appeared; seize is an exclusive
// flock on the node, a plain open takes a shared one, so a seized device
// cannot be opened by another process and an opened one cannot be seized. A
// reader thread hands every input report on as it arrives.
class HidrawDeviceIo : public HidDeviceIo {
  public:
    HidrawDeviceIo(std::string devNode, bool numberedReports, std::size_t maxInputReportSize);
    ~HidrawDeviceIo() override;

    HidStatus open(bool seize, ReportSink sink) override;
    void close() override;
    HidStatus write(std::span<const std::uint8_t> report) override;
    HidStatus getInputReport(std::uint8_t reportID, std::span<std::uint8_t> buffer,
                             std::size_t& length) override;

  private:
    void read(ReportSink sink);

    const std::string devNode_;
    const bool numberedReports_;
    const std::size_t readSize_;
    int fd_ = -1;
    std::unique_ptr<StopPipe> stop_;
    std::thread reader_;
};

}  // namespace kalvero::platform
