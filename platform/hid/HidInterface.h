#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hid/HidDeviceIo.h"
#include "platform/hid/HidTypes.h"

namespace kalvero::platform {

// One HID interface of a device (a hidraw node, or one simulated device), as a
// manager finds it. There is one HidInterface object per present interface and
// process; every manager that matches it hands out the same shared object, and
// it stays valid (reporting NoDevice) after the device is unplugged.
//
// Input reports. While the device is open, every input report it sends
//   1. is appended to the device's report queue (at most kQueueLimit reports;
//      the oldest is dropped when it is full), which any thread can read with
//      waitInputReport() / takeInputReport() without the main thread's help;
//   2. wakes every thread waiting in platform::pump() (platform::wakePumps());
//   3. is handed to the input-report callback, if one is set, on the main thread
//      (through platform::runOnMain, so it also ends a main-thread pump() slice;
//      without a Qt application the callback runs on the thread that received
//      the report, and must then not wait for this device).
// A transaction that waits for its reply on a worker thread should read the
// queue: waitInputReport() never needs the main thread to be free.
// When the device goes away while open, one report with status NoDevice and no
// bytes is delivered the same way.
//
// All members may be called from any thread. open() and close() nest: the
// device stays open until every open() has been matched by a close().
class HidInterface : public std::enable_shared_from_this<HidInterface> {
  public:
    static constexpr std::size_t kQueueLimit = 64;

    // (status, report ID, report bytes as described at HidInputReport).
    using InputReportCallback = std::function<void(HidStatus status, std::uint8_t reportID,
                                                   std::span<const std::uint8_t> report)>;

    HidInterface(HidDeviceProperties properties, std::unique_ptr<HidDeviceIo> io);
    ~HidInterface();
    HidInterface(const HidInterface&) = delete;
    HidInterface& operator=(const HidInterface&) = delete;

    // ---- properties (fixed for the object's life)
    const HidDeviceProperties& properties() const { return properties_; }
    std::int64_t locationID() const { return properties_.locationID; }
    std::uint32_t vendorID() const { return properties_.vendorID; }
    std::uint32_t productID() const { return properties_.productID; }
    // "USB" or "Bluetooth".
    const std::string& transport() const { return properties_.transport; }
    std::int64_t maxInputReportSize() const { return properties_.maxInputReportSize; }
    // Property lookup by key ("LocationID", "VendorID", "ProductID",
    // "MaxInputReportSize", "MaxOutputReportSize", "PrimaryUsagePage",
    // "PrimaryUsage"; "Transport", "Product"): no value for an unknown key or a
    // key of the other kind.
    std::optional<std::int64_t> numberProperty(std::string_view key) const;
    std::optional<std::string> textProperty(std::string_view key) const;
    // False once the backend has seen the device go away.
    bool isPresent() const;

    // ---- open and close
    // Success, ExclusiveAccess (seized by another process), NoDevice, Error.
    HidStatus open(HidOpenOption option);
    // Undoes one successful open(); closing a closed device does nothing.
    void close();
    bool isOpen() const;

    // ---- output
    // Sends one output report and returns once it has been handed to the device.
    // `report` is the data as the device code gives it: for report ID 0 (an
    // unnumbered report, USB) the report bytes without an ID byte; for a
    // numbered report (Bluetooth) the bytes beginning with the report ID.
    // NotOpen when the device is not open, NoDevice once it has gone.
    HidStatus setOutputReport(std::uint8_t reportID, std::span<const std::uint8_t> report);

    // ---- synchronous input (get-report)
    // Asks the device for its input report `reportID` and copies it into
    // `report` in the same form as setOutputReport() takes it (numbered reports
    // begin with their ID). `length` receives the count copied. BadArgument when
    // the report does not fit.
    HidStatus getInputReport(std::uint8_t reportID, std::span<std::uint8_t> report,
                             std::size_t& length);

    // ---- asynchronous input (see the class comment)
    // Sets or (with an empty function) removes the input-report callback.
    void setInputReportCallback(InputReportCallback callback);
    // Takes the oldest queued report, or nothing when the queue is empty.
    std::optional<HidInputReport> takeInputReport();
    // Takes the oldest queued report, waiting up to `seconds` (scaled time,
    // through platform::pump, so a main-thread caller keeps its event loop
    // running). Nothing when no report arrived in time. A report already
    // queued is taken whatever `seconds` says: with none left, this is
    // takeInputReport().
    std::optional<HidInputReport> waitInputReport(double seconds);
    // How many reports are queued now.
    std::size_t queuedInputReports() const;

    // ---- for backends
    // Called by the backend when the device has been unplugged: an open device
    // gets its NoDevice report, later calls fail with NoDevice.
    void markRemoved();

  private:
    struct CallbackSlot;

    void deliver(HidInputReport report);
    HidDeviceIo::ReportSink reportSink();

    const HidDeviceProperties properties_;
    mutable std::mutex ioMutex_;  // open count, io_ calls
    std::unique_ptr<HidDeviceIo> io_;
    int openCount_ = 0;
    bool seized_ = false;
    bool removed_ = false;

    mutable std::mutex queueMutex_;
    std::deque<HidInputReport> queue_;
    // Shared with the calls posted to the main thread, so that a callback
    // replaced or removed before the post runs is not called.
    std::shared_ptr<CallbackSlot> callback_;
};

}  // namespace kalvero::platform
