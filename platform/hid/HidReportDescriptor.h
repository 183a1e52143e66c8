#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/hid/HidTypes.h"

namespace kalvero::platform {

// What the device code needs of a HID report descriptor: its top-level
// collections (the usage pairs a manager matches), whether reports carry
// report IDs, and the largest input and output reports.
struct HidReportDescriptor {
    std::vector<HidUsagePair> collections;
    bool numberedReports = false;
    // In bytes, the report ID byte included when reports are numbered.
    std::int64_t maxInputReportSize = 0;
    std::int64_t maxOutputReportSize = 0;

    // Nothing when the bytes are not a well-formed descriptor (an item cut
    // short, an End Collection without its Collection, a Pop without a Push).
    static std::optional<HidReportDescriptor> parse(std::span<const std::uint8_t> bytes);
};

}  // namespace kalvero::platform
