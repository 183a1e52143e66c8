// The firmware file check, on files written for each case.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CommonSource/Utility/AppUtil.h"
#include "hub/FirmwareFile.h"
#include "platform/core/Folders.h"

namespace kalvero::hub {
namespace {

namespace fs = std::filesystem;

// Writes a firmware file for each case and checks whether FirmwareFile::check accepts it for a
// given model text and comparison version. The defaults of Spec describe a file that passes, so a
// case changes just the field it is about. writeFile turns a Spec into two CRC bytes followed by
// an image that carries the pattern and version near its end. The table's cases share one file
// name, so each file has to be checked before the next is written. The second test writes nothing
// and reads the sample files from the resources folder.
struct Spec {
    // Six characters and two bytes, matched against a model text such as "ABCDEF1234": the letters
    // one by one, then the digits "12" as the byte 0x12. A '#' matches whatever stands at its
    // place, and the last byte is not compared.
    std::vector<std::uint8_t> pattern = {'A', 'B', 'C', 'D', 'E', 'F', 0x12, 0x34};
    std::array<std::uint8_t, 3> version = {0x01, 0x02, 0x03};
    // This is 65536 bytes: the case one byte below it makes a file of 65535 + 2 = 65537 bytes with
    // its CRC.
    std::size_t imageSize = FirmwareFile::kMinimumImage;
    bool crcHighFirst = false;
    bool badCrc = false;
};

std::string writeFile(const Spec& spec, const std::string& name) {
    std::vector<std::uint8_t> image(spec.imageSize);
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>(i * 7);
    }
    // Counted from the image's end, the pattern fills bytes 16 to 9 and the version bytes 7 to 5;
    // byte 8 and the last four keep the filler. An image shorter than 16 bytes has no room, and
    // end() - 16 would point before its start.
    if (image.size() >= 16) {
        std::copy(spec.pattern.begin(), spec.pattern.end(), image.end() - 16);
        std::copy(spec.version.begin(), spec.version.end(), image.end() - 7);
    }
    // The CRC covers the pattern and version too, so it has to be computed after they are in
    // place.
    std::uint16_t crc = AppUtil::calc_crc(image);
    if (spec.badCrc) {
        // Flipping one bit always gives a different value, so the header is certain to be wrong.
        crc ^= 1;
    }
    const std::uint8_t low = crc & 0xFF;
    const std::uint8_t high = crc >> 8;
    const fs::path path = fs::path(*platform::Folders::userApplicationSupport()) / name;
    // The stream creates the file but not its folder. Opening it for writing also empties the file
    // of the case before.
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file.put(static_cast<char>(spec.crcHighFirst ? high : low));
    file.put(static_cast<char>(spec.crcHighFirst ? low : high));
    file.write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
    // The stream is closed on return, so the caller finds the complete file on disk.
    return path.string();
}

TEST(FirmwareFileTest, ChecksInOrderWithTheirMessages) {
    struct Case {
        const char* name;
        Spec spec;
        const char* model;
        const char* version;
        AppError error;
        const char* message;
    };
    // A file may be as new as the comparison version or newer, but a missing version is refused.
    // Case is folded on one side only: the model text "abcdef1234" passes, lower-case bytes in the
    // file do not. An empty model text is BadParam without a message, whereas one that is too
    // short counts as the wrong device.
    const std::vector<Case> cases = {
        {"exact", {}, "ABCDEF1234", "010203", AppError::NoError, ""},
        {"older keyboard", {}, "ABCDEF1234", "010202", AppError::NoError, ""},
        {"newer keyboard",
         {},
         "ABCDEF1234",
         "010300",
         AppError::UiCancel,
         "FirmwareFileInvaliedVersion"},
        {"no comparison version",
         {},
         "ABCDEF1234",
         "",
         AppError::UiCancel,
         "FirmwareFileInvaliedVersion"},
        {"wildcards, byte 7 ignored",
         {.pattern = {'A', 'B', 'C', '#', '#', '#', 0x12, 0x00}},
         "ABCDEF1234",
         "010203",
         AppError::NoError,
         ""},
        {"wildcard byte 6",
         {.pattern = {'A', 'B', 'C', 'D', 'E', 'F', '#', 0x34}},
         "ABCDEF9934",
         "010203",
         AppError::NoError,
         ""},
        {"keyboard text in upper case", {}, "abcdef1234", "010203", AppError::NoError, ""},
        {"file bytes as stored",
         {.pattern = {'a', 'b', 'c', 'd', 'e', 'f', 0x12, 0x34}},
         "ABCDEF1234",
         "010203",
         AppError::UiCancel,
         "FirmwareFileInvaliedDevice"},
        {"model text too short",
         {},
         "ABCDEF12",
         "010203",
         AppError::UiCancel,
         "FirmwareFileInvaliedDevice"},
        {"model digits not hex",
         {},
         "ABCDEF12G4",
         "010203",
         AppError::UiCancel,
         "FirmwareFileInvaliedDevice"},
        {"no model text", {}, "", "010203", AppError::BadParam, ""},
        {"65537 bytes",
         {.imageSize = FirmwareFile::kMinimumImage - 1},
         "ABCDEF1234",
         "010203",
         AppError::FileRead,
         "FirmwareFileInvaliedOrCorrupted"},
        {"one byte",
         {.imageSize = 0},
         "ABCDEF1234",
         "010203",
         AppError::FileRead,
         "FirmwareFileInvaliedOrCorrupted"},
        {"header high byte first",
         {.crcHighFirst = true},
         "ABCDEF1234",
         "010203",
         AppError::FileRead,
         "FirmwareFileInvaliedOrCorrupted"},
        {"wrong header",
         {.badCrc = true},
         "ABCDEF1234",
         "010203",
         AppError::FileRead,
         "FirmwareFileInvaliedOrCorrupted"},
        {"more blocks than the transfer can number",
         {.imageSize = FirmwareFile::kMaximumImage + 1},
         "ABCDEF1234",
         "010203",
         AppError::FileRead,
         "FirmwareFileInvaliedOrCorrupted"},
        {"largest image",
         {.imageSize = FirmwareFile::kMaximumImage},
         "ABCDEF1234",
         "010203",
         AppError::NoError,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeFile(c.spec, "fw.kvb");
        const FirmwareFile::Result result = FirmwareFile::check(path, c.model, c.version);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.messageKey, c.message);
        // A refused file must not hand out its bytes, so an image comes back only with NoError.
        EXPECT_EQ(result.image.empty(), c.error != AppError::NoError);
        if (c.error == AppError::NoError) {
            // The returned image is without the two CRC bytes.
            EXPECT_EQ(result.image.size(), c.spec.imageSize);
        }
    }
    const std::string folder = *platform::Folders::userApplicationSupport();
    // A folder exists but cannot be read as a file; it gets the same message as a missing path,
    // not the one for a corrupted file.
    for (const std::string& missing : {folder + "/none.kvb", folder}) {
        EXPECT_EQ(FirmwareFile::check(missing, "ABCDEF1234", "010203").messageKey,
                  "FailedToAccessFile");
    }
}

TEST(FirmwareFileTest, TheSampleFilesFitTheSimulatedKeyboardsAndAreNewer) {
    // The comparison version has two digits for each of three bytes, so firmware 01.05 is passed
    // as "010005".
    const std::string folder = *platform::Folders::resources() + "/firmware";
    // The simulator's default devices: firmware 01.05 and 01.02.
    EXPECT_EQ(FirmwareFile::check(folder + "/Q4HA1E1102.kvb", "Q4HA1E1102", "010005").error,
              AppError::NoError);
    EXPECT_EQ(FirmwareFile::check(folder + "/Q3SB1A1002.kvb", "Q3SB1A1002", "010002").error,
              AppError::NoError);
    // The same file and version passed for its own model just above, so only the model can be the
    // reason for the refusal.
    EXPECT_EQ(FirmwareFile::check(folder + "/Q3SB1A1002.kvb", "Q4HA1E1102", "010002").messageKey,
              "FirmwareFileInvaliedDevice");
}

}  // namespace
}  // namespace kalvero::hub
