#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CommonSource/Utility/AppError.h"

namespace kalvero::hub {

// A keyboard firmware file (.kvb) as the hub reads it: a CRC-16 header
// (little-endian) over the image that follows; in the image's last 16 bytes
// the model pattern (8 bytes) and, 7 bytes from the end, the firmware version
// (3 bytes).
class FirmwareFile {
  public:
    static constexpr std::size_t kHeaderSize = 2;
    static constexpr std::size_t kMinimumImage = 65536;
    static constexpr std::size_t kBlockSize = 57;
    // The transfer numbers blocks with 16 bits: a larger image cannot be sent.
    static constexpr std::size_t kMaximumImage = 65536 * kBlockSize;
    static constexpr std::uint8_t kWildcard = 0x23;

    struct Result {
        AppError error = AppError::NoError;
        // The message to show; empty for none.
        std::string messageKey;
        // The image (the file without its header), when the file passed.
        std::vector<std::uint8_t> image;
    };

    // Checks the file at `path` against the keyboard's model-number text and
    // its comparison version ("%02X%02X%02X"), in the order the update dialog
    // reports them: access, size and header, model, version.
    static Result check(const std::string& path, const std::string& keyboardModelNumber,
                        const std::string& keyboardVersionCompare);

    // The keyboard's eight model bytes: six characters (upper case) and two
    // bytes from four hexadecimal digits; none for a text of another form.
    static std::optional<std::array<std::uint8_t, 8>> modelBytes(const std::string& modelNumber);
    // Whether the image's model pattern matches the keyboard's bytes (0x23
    // in positions 0 to 6 matches anything; position 7 is never compared).
    static bool matchesModel(const std::vector<std::uint8_t>& image,
                             const std::array<std::uint8_t, 8>& keyboard);
    // The image's version as "%02X%02X%02X".
    static std::string versionText(const std::vector<std::uint8_t>& image);
};

}  // namespace kalvero::hub
