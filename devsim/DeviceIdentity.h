#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvero::devsim {

// What every simulated device reports about itself with the device-information
// command (0x02): up to eight model-number characters and four firmware bytes,
// shown by the host as "%X%X.%X%X".
struct DeviceIdentity {
    std::string modelNumber;
    std::array<std::uint8_t, 4> firmware{};

    // "01.05" → 00 01 00 05: four hexadecimal digits around one point.
    static std::optional<std::array<std::uint8_t, 4>> parseFirmware(std::string_view text);
    // The 12 data bytes of the reply: model characters (zero-filled) and firmware.
    std::vector<std::uint8_t> deviceInfo() const;
};

}  // namespace kalvero::devsim
