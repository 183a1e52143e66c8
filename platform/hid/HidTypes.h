#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kalvero::platform {

// Result of a HID call, as the device code passes it on (a 32-bit status;
// Success is 0, everything else is a failure).
enum class HidStatus : std::int32_t {
    Success = 0,
    Error = 1,            // the call failed for a reason not listed below
    NotOpen = 2,          // the device is not open
    Timeout = 3,          // no answer in time
    ExclusiveAccess = 4,  // another client has seized the device
    NoDevice = 5,         // the device has gone (unplugged)
    BadArgument = 6,      // a report of the wrong size or an unknown report ID
};

const char* toText(HidStatus status);

// How a device is opened: Seize takes it exclusively, so that no other process
// can open it while we hold it (the hidraw backend uses flock on the node).
enum class HidOpenOption { None, Seize };

// Property keys of a device, as the device code names them.
inline constexpr const char* kHidLocationIDKey = "LocationID";
inline constexpr const char* kHidVendorIDKey = "VendorID";
inline constexpr const char* kHidProductIDKey = "ProductID";
inline constexpr const char* kHidTransportKey = "Transport";
inline constexpr const char* kHidMaxInputReportSizeKey = "MaxInputReportSize";
inline constexpr const char* kHidMaxOutputReportSizeKey = "MaxOutputReportSize";
inline constexpr const char* kHidPrimaryUsagePageKey = "PrimaryUsagePage";
inline constexpr const char* kHidPrimaryUsageKey = "PrimaryUsage";
inline constexpr const char* kHidProductKey = "Product";
inline constexpr const char* kHidDeviceUsagePageKey = "DeviceUsagePage";
inline constexpr const char* kHidDeviceUsageKey = "DeviceUsage";

// Values of the "Transport" property.
inline constexpr const char* kHidTransportUSB = "USB";
inline constexpr const char* kHidTransportBluetooth = "Bluetooth";

// A top-level collection of a report descriptor: (usage page, usage).
struct HidUsagePair {
    std::uint32_t usagePage = 0;
    std::uint32_t usage = 0;
    bool operator==(const HidUsagePair&) const = default;
};

// What a backend knows about one HID interface. `path` identifies the device
// inside its backend (the hidraw node, or the simulator's device handle).
struct HidDeviceProperties {
    std::int64_t locationID = 0;
    std::uint32_t vendorID = 0;
    std::uint32_t productID = 0;
    std::string transport = kHidTransportUSB;
    std::int64_t maxInputReportSize = 0;
    std::int64_t maxOutputReportSize = 0;
    // Top-level collections in descriptor order; the first one is the primary usage.
    std::vector<HidUsagePair> usages;
    // True when the interface's reports carry report IDs (numbered reports).
    bool numberedReports = false;
    std::string product;
    std::string path;
};

// One matching dictionary of a manager: a device matches when every key that is
// set equals the device's value. The usage page and usage are compared with
// every top-level collection of the device (a device matches when one pair
// fits both set keys).
struct HidMatching {
    std::optional<std::int64_t> locationID{};
    std::optional<std::uint32_t> vendorID{};
    std::optional<std::uint32_t> productID{};
    std::optional<std::uint32_t> usagePage{};
    std::optional<std::uint32_t> usage{};

    bool matches(const HidDeviceProperties& device) const;
};

// One input report as it arrived. `bytes` is the report as the device sent it:
// a numbered report (Bluetooth frames, report ID 0x12 or the key reports 1 to 5)
// begins with its report ID, an unnumbered one (USB, report ID 0) does not.
// A report with a failure status (the device went away, a read error) has no bytes.
struct HidInputReport {
    HidStatus status = HidStatus::Success;
    std::uint8_t reportID = 0;
    std::vector<std::uint8_t> bytes;
};

}  // namespace kalvero::platform
