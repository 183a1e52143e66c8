/*
 * Reads a firmware file and decides whether it may go to a given keyboard. check() strips the
 * header, compares its checksum with the rest, and only then trusts the model pattern and version
 * found near the image's end. The first failed test ends it with an error and a message key;
 * success returns the image without its header.
 */
#include "hub/FirmwareFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/XML/ProfileText.h"
#include "platform/files/OutsideFile.h"

namespace kalvero::hub {

namespace {

constexpr std::size_t kPatternFromEnd = 16;
constexpr std::size_t kVersionFromEnd = 7;

// The image stays empty, so a failed result carries no bytes that could be sent.
FirmwareFile::Result fail(AppError error, const char* messageKey) {
    return FirmwareFile::Result{error, messageKey, {}};
}

}  // namespace

// Turns six characters and four hex digits into eight bytes: "abcdef01A2" gives the letters
// ABCDEF, then 0x01 and 0xA2. Another length or a non-hex digit gives nullopt.
std::optional<std::array<std::uint8_t, 8>> FirmwareFile::modelBytes(
    const std::string& modelNumber) {
    if (modelNumber.size() != 10) {
        return std::nullopt;
    }
    std::array<std::uint8_t, 8> bytes{};
    for (std::size_t i = 0; i < 6; ++i) {
        bytes[i] =
            static_cast<std::uint8_t>(std::toupper(static_cast<unsigned char>(modelNumber[i])));
    }
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string digits = modelNumber.substr(6 + 2 * i, 2);
        // parseHex() thus sees exactly two hex digits, and the value, at most 255, fits the byte.
        const bool hex = std::all_of(digits.begin(), digits.end(),
                                     [](unsigned char c) { return std::isxdigit(c) != 0; });
        const auto value = hex ? ProfileText::parseHex(digits) : std::nullopt;
        if (!value) {
            return std::nullopt;
        }
        bytes[6 + i] = static_cast<std::uint8_t>(*value);
    }
    return bytes;
}

bool FirmwareFile::matchesModel(const std::vector<std::uint8_t>& image,
                                const std::array<std::uint8_t, 8>& keyboard) {
    // The image must hold at least 16 bytes, or this unsigned subtraction wraps. In a 1000-byte
    // image the pattern starts at 984.
    const std::size_t at = image.size() - kPatternFromEnd;
    // Seven of the eight bytes are compared, so model numbers that differ only in their last two
    // digits match the same image.
    for (std::size_t i = 0; i < 7; ++i) {
        const std::uint8_t pattern = image[at + i];
        if (pattern != kWildcard && pattern != keyboard[i]) {
            return false;
        }
    }
    return true;
}

std::string FirmwareFile::versionText(const std::vector<std::uint8_t>& image) {
    const std::size_t at = image.size() - kVersionFromEnd;
    // Six hex digits and the closing zero: 0x01, 0x0A, 0x02 become "010A02".
    char text[7];
    std::snprintf(text, sizeof text, "%02X%02X%02X", image[at], image[at + 1], image[at + 2]);
    return text;
}

FirmwareFile::Result FirmwareFile::check(const std::string& path,
                                         const std::string& keyboardModelNumber,
                                         const std::string& keyboardVersionCompare) {
    // Opened without waiting and taken only as a regular file: a pipe, a
    // device or a folder is no file to be accessed. An image too large to
    // send is refused before it is read.
    std::string bytes;
    switch (platform::OutsideFile::read(path, kHeaderSize + kMaximumImage, bytes)) {
        case platform::OutsideFile::Status::Ok:
            break;
        case platform::OutsideFile::Status::Missing:
        case platform::OutsideFile::Status::NotRegular:
        case platform::OutsideFile::Status::Unreadable:
            return fail(AppError::FileNotExist, "FailedToAccessFile");
        case platform::OutsideFile::Status::TooLarge:
        case platform::OutsideFile::Status::ReadFailed:
            return fail(AppError::FileRead, "FirmwareFileInvaliedOrCorrupted");
    }
    // Must precede the copy below, which would otherwise start past the end of a short file.
    if (bytes.size() < kHeaderSize + kMinimumImage) {
        return fail(AppError::FileRead, "FirmwareFileInvaliedOrCorrupted");
    }
    std::vector<std::uint8_t> image(bytes.begin() + kHeaderSize, bytes.end());
    // The checksum is stored low byte first: 0x34, 0x12 reads as 0x1234. The inner casts stop a
    // signed char from extending its sign into the high byte.
    const auto header = static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[0]) |
                                                   (static_cast<std::uint8_t>(bytes[1]) << 8));
    if (header != AppUtil::calc_crc(image)) {
        return fail(AppError::FileRead, "FirmwareFileInvaliedOrCorrupted");
    }
    if (keyboardModelNumber.empty()) {
        return fail(AppError::BadParam, "");
    }
    const auto model = modelBytes(keyboardModelNumber);
    if (!model || !matchesModel(image, *model)) {
        return fail(AppError::UiCancel, "FirmwareFileInvaliedDevice");
    }
    // Both texts have six digits, so for upper-case hex text order equals number order: "010A02"
    // is older than "010B00". An equal version passes.
    if (keyboardVersionCompare.size() != 6 || versionText(image) < keyboardVersionCompare) {
        return fail(AppError::UiCancel, "FirmwareFileInvaliedVersion");
    }
    return Result{AppError::NoError, "", std::move(image)};
}

}  // namespace kalvero::hub
