#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "q2app/Utility/Q2Enums.h"

namespace kalvero::q2 {

// A firmware file (.kvb) of an older keyboard or mouse: two check bytes (the
// CRC-16 of the rest, low byte first), then the image the device is sent. The
// image names its model at 0xFFF0 (8 bytes) and its version at 0xFFF9 (3
// bytes). Nothing is sent that this check has not passed.
class FirmwareFile {
  public:
    static constexpr std::size_t kCheckBytes = 2;
    static constexpr std::size_t kMinimumImageSize = 0x10000;
    static constexpr std::size_t kBlockSize = 57;
    // Block indices are 16-bit: a longer image could never be sent whole.
    static constexpr std::size_t kMaximumBlocks = 0x10000;
    static constexpr std::size_t kModelOffset = 0xFFF0;
    static constexpr std::size_t kModelSize = 8;
    static constexpr std::size_t kVersionOffset = 0xFFF9;

    class Check {
      public:
        AppError result = AppError::NoError;
        // The message the user is shown; empty when the file passed.
        std::string messageKey;
        // The image when the file passed.
        std::string image;
    };

    // Whether the file at `path` is intact and made for the device of this
    // model number, with a version not older than the device's comparison
    // version (six upper-case hex digits). A device without a comparison
    // version is taken as another device.
    // Where the file chooser starts for a stored path: the folder of a path
    // naming a ".key" or ".kvb" file (letter case aside; the same stored path
    // serves the definition files), else the path itself, normalised.
    static std::string chooserFolder(const std::string& updatePath);

    static Check check(const std::string& path, const std::optional<std::string>& modelNumber,
                       const std::optional<std::string>& versionCompare);
};

}  // namespace kalvero::q2
