/*
 * Writes a small property list and a ROM dump into a simulated keyboard's folder and checks what
 * DummyKeyboardEntry makes of them. The fixture writes both files anew before each test, so a test
 * may overwrite them. open() goes from a location number to that folder's files and fills
 * deviceData, rom and ram; the last test calls the dump loader directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CommonSource/Device/DummyKeyboardEntry.h"
#include "platform/core/Folders.h"

namespace kalvero {
namespace {

// The head, such as "ROM,0", already holds two fields, so the loop starts at 2: fields = 34
// appends 32 values. A non-empty bad replaces the field at index 5, the fourth value.
std::string hexLine(const std::string& head, int fields, const std::string& bad = {}) {
    std::string line = head;
    for (int i = 2; i < fields; ++i) {
        line += "," + ((i == 5 && !bad.empty()) ? bad : std::string("1F"));
    }
    return line;
}

class DummyKeyboard : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = *platform::Folders::userApplicationSupport() + "/Danovik/sim1";
        std::filesystem::create_directories(folder_);
        // The temporary stream closes at the end of the statement, so the text is written out
        // before a test opens the file.
        std::ofstream(folder_ + "/device.plist")
            << "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>"
               "<key>Name</key><string>Sim &amp; Co</string>"
               "<key>Wireless</key><true/><key>Nested</key><dict><key>x</key><integer>1</integer></"
               "dict>"
               "<key>Pages</key><integer>192</integer></dict></plist>\n";
        std::ofstream(folder_ + "/rom.txt") << hexLine("ROM,0", 34) << "\r\n"
                                            << hexLine("ROM,1", 33) << "\n"
                                            << hexLine("ROM,2", 36) << "\n\n"
                                            << hexLine("ROM,3", 34, "zz") << "\n";
        entry_.dummyFiles.push_back(DummyFile{"sim1", "device.plist", "rom.txt", "ram.txt", 7});
    }
    std::string folder_;
    DummyKeyboardEntry entry_;
};

TEST_F(DummyKeyboard, OpensItsFilesAndReadsTheDumps) {
    ASSERT_EQ(entry_.open(7), AppError::NoError);  // the RAM dump is missing: still NoError
    EXPECT_TRUE(entry_.isOpened);
    EXPECT_EQ(entry_.targetFileIndex, 7);
    ASSERT_TRUE(entry_.deviceData.has_value());
    EXPECT_EQ(entry_.deviceData->at("Name"), "Sim & Co");
    EXPECT_EQ(entry_.deviceData->at("Wireless"), "true");
    EXPECT_EQ(entry_.deviceData->at("Pages"), "192");
    EXPECT_EQ(entry_.deviceData->count("x"), 0u);  // nested values are not top-level keys
    ASSERT_TRUE(entry_.rom.has_value());
    // 34 fields: a record; 33: none; 36: a record of 32; a bad field: 31 bytes.
    ASSERT_EQ(entry_.rom->memRecords.size(), 3u);
    EXPECT_EQ(entry_.rom->memRecords[0].size(), 32u);
    EXPECT_EQ(entry_.rom->memRecords[1].size(), 32u);
    EXPECT_EQ(entry_.rom->memRecords[2].size(), 31u);
    EXPECT_EQ(entry_.rom->memRecords[0][0], 0x1F);
    ASSERT_TRUE(entry_.ram.has_value());
    EXPECT_TRUE(entry_.ram->memRecords.empty());
    EXPECT_FALSE(entry_.hidIsOpened());  // no HID device behind it
}

TEST_F(DummyKeyboard, UnknownLocationOrBadDeviceFileIsBadDevice) {
    EXPECT_EQ(entry_.open(8), AppError::BadDevice);
    // isOpened is set even though open() failed, so a caller has to go by the returned error.
    EXPECT_TRUE(entry_.isOpened);
    EXPECT_FALSE(entry_.rom.has_value());
    EXPECT_FALSE(entry_.deviceData.has_value());

    // Only the property list is spoilt; location 7 and the ROM dump stay valid, so the error comes
    // from the list.
    std::ofstream(folder_ + "/device.plist") << "not a property list";
    EXPECT_EQ(entry_.open(7), AppError::BadDevice);
}

TEST_F(DummyKeyboard, UnreadableDumpKeepsTheRecordsItHad) {
    DummyMemMap map{folder_ + "/rom.txt", {}};
    map.loadRomFile();
    ASSERT_EQ(map.memRecords.size(), 3u);
    // 0xFF cannot occur in UTF-8 text. The three earlier records stay instead of being cleared.
    std::ofstream(folder_ + "/rom.txt", std::ios::binary) << "ROM,0,\xFF\xFE";
    map.loadRomFile();
    EXPECT_EQ(map.memRecords.size(), 3u);
    map.memFilePath = folder_ + "/missing.txt";
    map.loadRomFile();
    EXPECT_EQ(map.memRecords.size(), 3u);
}

}  // namespace
}  // namespace kalvero
