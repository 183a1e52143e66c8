#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "platform/hid/HidTypes.h"

namespace kalvero::platform {

// The raw input and output of one device, provided by a backend (hidraw, the
// simulator). Only HidInterface calls it, and never two calls at once, except
// awaitInput(), which may run beside the others.
class HidDeviceIo {
  public:
    // Where an open device delivers what it reads, from any thread.
    using ReportSink = std::function<void(HidInputReport)>;

    virtual ~HidDeviceIo() = default;

    // Opens the device and starts delivering its input reports to `sink` until
    // close(). With `seize`, fails with ExclusiveAccess while another client
    // holds the device.
    virtual HidStatus open(bool seize, ReportSink sink) = 0;
    virtual void close() = 0;
    // Writes one output report: `report` begins with the report ID byte (0 for
    // an unnumbered report, which is then not sent on the wire).
    virtual HidStatus write(std::span<const std::uint8_t> report) = 0;
    // Asks the device for its current input report `reportID` (get-report).
    // `buffer` receives the report with its ID byte first; `length` is the count
    // received, ID byte included.
    virtual HidStatus getInputReport(std::uint8_t reportID, std::span<std::uint8_t> buffer,
                                     std::size_t& length) = 0;
    // Lets a thread that waits for input read the backend's input itself for
    // up to `seconds` (scaled time), returning early once anything was
    // delivered since platform::wakeCount() was `seenWakes`. False when the
    // backend delivers only on its own threads: the caller then pumps.
    virtual bool awaitInput(std::uint64_t seenWakes, double seconds) {
        (void)seenWakes;
        (void)seconds;
        return false;
    }
};

}  // namespace kalvero::platform
