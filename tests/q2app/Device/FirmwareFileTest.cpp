/*
 * Checks which firmware files FirmwareFile accepts for a device and which folder its chooser
 * starts in. Files built by the shared firmware() helper are written to a temporary folder, some
 * of them damaged or meant for another device, and handed to FirmwareFile::check with the device's
 * model and version. The answer holds a result, a message key and, on success, the image. A broken
 * file ends in FileRead, while an intact one that does not suit the device ends in UiCancel.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CommonSource/Utility/AppUtil.h"
#include "platform/core/TempFolder.h"
#include "q2app/Device/FirmwareFile.h"
#include "q2app/Device/Q2Firmware.h"

namespace kalvero::q2 {
namespace {

using test::firmware;

// The device's version "010203" is the bytes 1, 2, 3 as two hex digits each, so a file built with
// the current bytes has the same version and is accepted. {1, 2, 2} is older and refused; {1, 2,
// 0x0A} is newer.
TEST(FirmwareFile, ChecksSizeIntegrityModelAndVersion) {
    platform::TempFolder folder;
    const std::array<char, 3> current{1, 2, 3};
    const std::string model = "TX1234AB";
    struct Case {
        const char* name;
        std::string bytes;
        AppError result;
        const char* messageKey;
    };
    std::string flipped = firmware(0x10000, model, current);
    // One flipped bit past the two leading check bytes: the length still fits, so the damage shows
    // only in the check.
    flipped[100] ^= 1;
    // A file is two bytes longer than its image, so 0x10000 gives 0x10002 bytes and the cut to
    // 0x10001 drops one. At 57 bytes a block, 0x10000 * 57 bytes fill the indices 0 to 0xFFFF.
    const Case cases[] = {
        {"accepted", firmware(0x10000, model, current), AppError::NoError, ""},
        {"one byte short", firmware(0x10000, model, current).substr(0, 0x10001), AppError::FileRead,
         "FirmwareFileInvaliedOrCorrupted"},
        {"empty", "", AppError::FileRead, "FirmwareFileInvaliedOrCorrupted"},
        {"one byte", "x", AppError::FileRead, "FirmwareFileInvaliedOrCorrupted"},
        {"damaged", flipped, AppError::FileRead, "FirmwareFileInvaliedOrCorrupted"},
        {"big-endian check", firmware(0x10000, model, current, true), AppError::FileRead,
         "FirmwareFileInvaliedOrCorrupted"},
        {"other model", firmware(0x10000, "TX5678CD", current), AppError::UiCancel,
         "FirmwareFileInvaliedDevice"},
        {"older", firmware(0x10000, model, {1, 2, 2}), AppError::UiCancel,
         "FirmwareFileInvaliedVersion"},
        {"newer by letter", firmware(0x10000, model, {1, 2, 0x0A}), AppError::NoError, ""},
        // Block indices are 16-bit: one block more than they count is refused.
        {"too many blocks", firmware(0x10000 * 57 + 1, model, current), AppError::FileRead,
         "FirmwareFileInvaliedOrCorrupted"},
        {"as many blocks as fit", firmware(0x10000 * 57, model, current), AppError::NoError, ""},
    };
    for (const Case& c : cases) {
        const std::string path = folder.path() + "/" + c.name + ".kvb";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before it is checked.
        std::ofstream(path, std::ios::binary) << c.bytes;
        const FirmwareFile::Check check = FirmwareFile::check(path, model, "010203");
        EXPECT_EQ(check.result, c.result) << c.name;
        EXPECT_EQ(check.messageKey, c.messageKey) << c.name;
        // A refused file hands out no image, so a caller cannot go on with a partial one.
        EXPECT_EQ(check.image.empty(), c.result != AppError::NoError) << c.name;
    }
    const FirmwareFile::Check passed =
        FirmwareFile::check(folder.path() + "/accepted.kvb", model, "010203");
    // The image is the file without its two leading check bytes.
    EXPECT_EQ(passed.image, firmware(0x10000, model, current).substr(2));
}

TEST(FirmwareFile, RefusesWhatIsNoFileOrNoKnownDevice) {
    platform::TempFolder folder;
    const std::string path = folder.path() + "/f.kvb";
    std::ofstream(path, std::ios::binary) << firmware(0x10000, "TX1234AB", {1, 2, 3});
    // The explicit length keeps the two NULs; without it the string would end after six
    // characters.
    const std::string paddedModel("TX1234\0\0", 8);
    const std::string padded = folder.path() + "/padded.kvb";
    std::ofstream(padded, std::ios::binary) << firmware(0x10000, paddedModel, {1, 2, 3});
    struct Case {
        std::string path;
        std::optional<std::string> model;
        std::optional<std::string> version;
        AppError result;
        const char* messageKey;
    };
    const Case cases[] = {
        {folder.path(), "TX1234AB", "010203", AppError::FileNotExist, "FailedToAccessFile"},
        {path + ".gone", "TX1234AB", "010203", AppError::FileNotExist, "FailedToAccessFile"},
        {path, std::nullopt, "010203", AppError::UiCancel, "FirmwareFileInvaliedDevice"},
        {path, "TX1234AB", std::nullopt, AppError::UiCancel, "FirmwareFileInvaliedDevice"},
        // The model field is taken as it stands, NUL padding included.
        {padded, "TX1234", "010203", AppError::UiCancel, "FirmwareFileInvaliedDevice"},
        {padded, paddedModel, "010203", AppError::NoError, ""},
    };
    for (const Case& c : cases) {
        const FirmwareFile::Check check = FirmwareFile::check(c.path, c.model, c.version);
        EXPECT_EQ(check.result, c.result) << c.path;
        EXPECT_EQ(check.messageKey, c.messageKey) << c.path;
    }
}

TEST(FirmwareFile, TheChooserStartsInTheStoredFilesFolder) {
    // Paths ending in a file name with an extension lose it; the two without one keep their last
    // folder, with the trailing slash and the dot parts resolved.
    for (const auto& [stored, folder] : {std::pair<std::string, std::string>{"", ""},
                                         {"/data/kb/abc.KEY", "/data/kb"},
                                         {"/data/fw/TX1234AB.kvb", "/data/fw"},
                                         {"/data/fw/", "/data/fw"},
                                         {"/data/./fw/../fw", "/data/fw"}}) {
        EXPECT_EQ(FirmwareFile::chooserFolder(stored), folder) << stored;
    }
}

}  // namespace
}  // namespace kalvero::q2
