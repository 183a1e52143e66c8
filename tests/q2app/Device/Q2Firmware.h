#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <string>

#include "CommonSource/Utility/AppUtil.h"
#include "q2app/Device/FirmwareFile.h"

namespace kalvero::q2::test {

// A firmware file's bytes: an image of `imageSize` bytes naming the model and
// version, after its check value (low byte first unless told otherwise).
inline std::string firmware(std::size_t imageSize, const std::string& model,
                            std::array<char, 3> version, bool bigEndianCheck = false) {
    std::string image(imageSize, '\0');
    for (std::size_t i = 0; i < imageSize; ++i) {
        image[i] = static_cast<char>(i * 7);
    }
    image.replace(FirmwareFile::kModelOffset, model.size(), model);
    image.replace(FirmwareFile::kVersionOffset, 3, std::string(version.data(), 3));
    const std::uint16_t crc = kalvero::AppUtil::calc_crc(image);
    const char low = static_cast<char>(crc & 0xFF);
    const char high = static_cast<char>(crc >> 8);
    return std::string{bigEndianCheck ? high : low, bigEndianCheck ? low : high} + image;
}

// Writes a firmware file of version 20 00 01 for the model.
inline void writeFirmware(const std::string& path, std::size_t imageSize,
                          const std::string& model) {
    std::ofstream(path, std::ios::binary) << firmware(imageSize, model, {0x20, 0x00, 0x01});
}

}  // namespace kalvero::q2::test
