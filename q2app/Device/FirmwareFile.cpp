/*
 * Decides whether a firmware file may be used for a given device, and works out the folder where
 * the file chooser starts. check() reads the file under a size cap, compares the stored CRC-16
 * with one computed over the image, then tests the model and last the version. It hands the image
 * back only when each step passes. The order matters, because model and version sit at fixed
 * offsets that are in range only after the length test.
 */
#include "q2app/Device/FirmwareFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "CommonSource/Utility/AppUtil.h"
#include "platform/files/OutsideFile.h"

namespace kalvero::q2 {
namespace {

// With the header's numbers this is 2 + 65536 * 57 = 3,735,554 bytes.
constexpr std::size_t kMaximumFileSize =
    FirmwareFile::kCheckBytes + FirmwareFile::kMaximumBlocks * FirmwareFile::kBlockSize;

FirmwareFile::Check refused(AppError result, const char* messageKey) {
    return FirmwareFile::Check{result, messageKey, {}};
}

FirmwareFile::Check corrupted() {
    return refused(AppError::FileRead, "FirmwareFileInvaliedOrCorrupted");
}

std::optional<std::string> asciiModel(const std::string& image) {
    std::string model = image.substr(FirmwareFile::kModelOffset, FirmwareFile::kModelSize);
    for (const char c : model) {
        // Where char is signed, a byte such as 0x80 is negative and would slip under the limit
        // without the cast.
        if (static_cast<unsigned char>(c) > 0x7F) {
            return std::nullopt;
        }
    }
    return model;
}

// Bytes 0x01 0x02 0x0A become "01020A": six digits plus the terminator fill the seven chars.
std::string versionText(const std::string& image) {
    char text[7];
    std::snprintf(text, sizeof text, "%02X%02X%02X",
                  static_cast<unsigned char>(image[FirmwareFile::kVersionOffset]),
                  static_cast<unsigned char>(image[FirmwareFile::kVersionOffset + 1]),
                  static_cast<unsigned char>(image[FirmwareFile::kVersionOffset + 2]));
    return text;
}

}  // namespace

std::string FirmwareFile::chooserFolder(const std::string& updatePath) {
    if (updatePath.empty()) {
        return updatePath;
    }
    std::filesystem::path path = std::filesystem::path(updatePath).lexically_normal();
    // "/a/b/" has an empty last component, so its parent is "/a/b"; without this step the trailing
    // separator would stay in the result.
    if (!path.has_filename() && path.has_parent_path()) {
        path = path.parent_path();  // no trailing separator
    }
    std::string lower = path.string();
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // "/a/Fw.KVB" is found through the lower-case copy, but the folder returned, "/a", keeps its
    // original spelling.
    if (lower.find(".key") != std::string::npos || lower.find(".kvb") != std::string::npos) {
        return path.parent_path().string();
    }
    return path.string();
}

FirmwareFile::Check FirmwareFile::check(const std::string& path,
                                        const std::optional<std::string>& modelNumber,
                                        const std::optional<std::string>& versionCompare) {
    // Opened without waiting and taken only as a regular file: a pipe, a
    // socket or a device counts as the folder does, as no file to access.
    // The size decides before anything is read, so a huge file is never loaded.
    std::string bytes;
    switch (platform::OutsideFile::read(path, kMaximumFileSize, bytes)) {
        case platform::OutsideFile::Status::Ok:
            break;
        case platform::OutsideFile::Status::Missing:
        case platform::OutsideFile::Status::NotRegular:
            return refused(AppError::FileNotExist, "FailedToAccessFile");
        case platform::OutsideFile::Status::Unreadable:
        case platform::OutsideFile::Status::TooLarge:
        case platform::OutsideFile::Status::ReadFailed:
            return corrupted();
    }
    // An image of at least 0x10000 bytes contains the last version byte at 0xFFFB, so the reads
    // further down stay inside the string.
    if (bytes.size() < kCheckBytes + kMinimumImageSize) {
        return corrupted();
    }
    std::string image = bytes.substr(kCheckBytes);
    // Low byte first: 0x34 0x12 gives 0x1234. The CRC covers the image alone, without these two
    // bytes.
    const unsigned stored = static_cast<unsigned char>(bytes[0]) |
                            (static_cast<unsigned>(static_cast<unsigned char>(bytes[1])) << 8);
    if (stored != kalvero::AppUtil::calc_crc(image)) {
        return corrupted();
    }
    if (asciiModel(image) != modelNumber) {
        return refused(AppError::UiCancel, "FirmwareFileInvaliedDevice");
    }
    if (!versionCompare) {
        return refused(AppError::UiCancel, "FirmwareFileInvaliedDevice");
    }
    // Text order equals numeric order here, since both sides are six upper-case hex digits and '9'
    // sorts before 'A'. An equal version passes, so the same firmware can be written again.
    if (versionText(image) < *versionCompare) {
        return refused(AppError::UiCancel, "FirmwareFileInvaliedVersion");
    }
    return Check{AppError::NoError, {}, std::move(image)};
}

}  // namespace kalvero::q2
