// The hub's settings files and the hand-over rewrite of the configuration
// programs' settings, read back from the files themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/XML/AppUtilLaunchSettings.h"
#include "CommonSource/XML/AppUtilProfile.h"
#include "CommonSource/XML/ApplicationProfile.h"
#include "CommonSource/XML/ApplicationQ3Profile.h"
#include "CommonSource/XML/RerirezProfile.h"
#include "CommonSource/XML/ZipUtil.h"
#include "platform/core/Folders.h"

namespace kalvero {
namespace {

namespace fs = std::filesystem;

// The folder need not exist yet: nothing here creates it, so tests that write into it directly
// create it first.
std::string shared() {
    return *platform::Folders::sharedFolder();
}

// Reads a settings file as an archive and returns its "profile.xml" entry, the same entry name
// these tests write under, so assertions look at the stored XML and not at the compressed bytes.
std::string member(const std::string& path) {
    return ZipUtil::load(path, "profile.xml", false);
}

// Binary mode keeps line ends and zip bytes untouched, so two results can be compared byte for
// byte. A file that cannot be opened gives an empty string.
std::string bytesOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream out;
    out << file.rdbuf();
    return out.str();
}

// The lines of two documents that differ.
std::vector<std::string> changedLines(const std::string& before, const std::string& after) {
    // Lines are paired by position and the new document's version is returned. An inserted line
    // would therefore shift the rest and report them too. Reading stops with the shorter document,
    // and since getline strips only the newline, a carriage return stays at the end of a returned
    // line.
    std::istringstream a(before);
    std::istringstream b(after);
    std::vector<std::string> changed;
    std::string x;
    std::string y;
    while (std::getline(a, x) && std::getline(b, y)) {
        if (x != y) {
            changed.push_back(y);
        }
    }
    return changed;
}

// AppParam is static state that profiles load into and save from, so it is reset on both sides of
// a test: values left by one test would otherwise pass for loaded ones in the next.
class HubSettings : public ::testing::Test {
  protected:
    void SetUp() override {
        AppParam::resetForTesting();
        std::error_code ec;
        // The error code overload keeps a failed removal from throwing. The first-start test
        // depends on this clean-up, since it expects no shared folder.
        fs::remove_all(*platform::Folders::userApplicationSupport() + "/Danovik", ec);
    }
    void TearDown() override { AppParam::resetForTesting(); }

    // A KALVERO_RERIREZ.ini whose document holds `elements` under its root.
    static void writeHubFile(const std::string& elements) {
        fs::create_directories(shared());
        const std::string document =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<RerirezProfile>" + elements +
            "</RerirezProfile>\n";
        // A fatal assertion leaves only this helper, not the test that called it, so the caller
        // goes on to its own load and check after a failed write.
        ASSERT_EQ(AppUtil::writeNewArchive(shared() + "/KALVERO_RERIREZ.ini", document,
                                           "profile.xml", AppUtil::OnWriteFailure::Silent),
                  AppError::NoError);
    }
};

TEST_F(HubSettings, FirstStartTakesTheDefaultsAndTheFirstCloseWritesBothFiles) {
    // With no file to read, load reports an error yet still leaves usable defaults in AppParam. It
    // also creates nothing on disk; the folder and both files appear only with save.
    EXPECT_NE(RerirezProfile().load(), AppError::NoError);
    EXPECT_EQ(AppParam::functionTabSelect.load(), FunctionTab::MyKalvero);
    EXPECT_EQ(AppParam::firmwareFilePath, platform::Folders::documents() + "/");
    EXPECT_EQ(AppParam::userName, "RerirezSideBarUserName");
    EXPECT_FALSE(fs::exists(shared()));

    EXPECT_EQ(RerirezProfile().save(), AppError::NoError);
    EXPECT_TRUE(fs::exists(shared() + "/Common.ini"));
    EXPECT_TRUE(fs::exists(shared() + "/KALVERO_RERIREZ.ini"));
}

TEST_F(HubSettings, StoredValuesLoadByTheReaderRules) {
    struct Case {
        const char* elements;
        std::function<void()> check;
    };
    // The pairs show how stored text is taken. A colour index is clamped to 0 to 19, so 25 becomes
    // 19 and -3 becomes 0. A folder path gains a closing slash, and an empty one falls back to the
    // documents folder. KeyMapping is not kept as the tab but reads as MyKalvero.
    const std::vector<Case> cases = {
        {"<FunctionTabSelect>KeyMapping</FunctionTabSelect>",
         [] { EXPECT_EQ(AppParam::functionTabSelect.load(), FunctionTab::MyKalvero); }},
        {"<FunctionTabSelect>MyKalvero</FunctionTabSelect>",
         [] { EXPECT_EQ(AppParam::functionTabSelect.load(), FunctionTab::MyKalvero); }},
        {"<FunctionTabSelect>LedSetting</FunctionTabSelect>",
         [] { EXPECT_EQ(AppParam::functionTabSelect.load(), FunctionTab::LedSetting); }},
        {"<CustomColorSelect>25</CustomColorSelect>",
         [] { EXPECT_EQ(AppParam::customColorSelect, 19); }},
        {"<CustomColorSelect>-3</CustomColorSelect>",
         [] { EXPECT_EQ(AppParam::customColorSelect, 0); }},
        {"<FirmwareFilePath>/tmp/fw</FirmwareFilePath>",
         [] { EXPECT_EQ(AppParam::firmwareFilePath, "/tmp/fw/"); }},
        {"<FirmwareFilePath></FirmwareFilePath>",
         [] { EXPECT_EQ(AppParam::firmwareFilePath, platform::Folders::documents() + "/"); }},
        {"<SelectDevice>-1</SelectDevice><SelectDeviceType>Mouse</SelectDeviceType>",
         [] {
             // Unlike the colour index, a negative device location is kept as it stands.
             EXPECT_EQ(AppParam::selectDeviceLocation, -1);
             EXPECT_EQ(AppParam::selectDeviceType, DeviceType::Mouse);
         }},
        {"<AutoStart>true</AutoStart><appUserImageRectX>10.5</appUserImageRectX>",
         [] {
             // Loading keeps the fraction of a coordinate; it is saving that drops it.
             EXPECT_TRUE(AppParam::autoStart);
             EXPECT_EQ(AppParam::appUserImageRect.origin.x, 10.5);
         }},
        {"<AutoStart>yes</AutoStart><appUserImageBlur>x</appUserImageBlur>",
         [] {
             // Text that is neither a known boolean nor a number gives false and 0.0, and load
             // still reports no error.
             EXPECT_FALSE(AppParam::autoStart);
             EXPECT_EQ(AppParam::appUserImageBlur, 0.0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elements);
        // Without this reset, a value loaded by the previous case could satisfy the next one's
        // check.
        AppParam::resetForTesting();
        writeHubFile(c.elements);
        EXPECT_EQ(RerirezProfile().load(), AppError::NoError);
        c.check();
    }
}

TEST_F(HubSettings, SavedFilesHoldTheWrittenFormsAndReadBack) {
    // The name passes through two encodings. Percent-escaping turns the space into %20, the
    // percent sign into %25 and the two UTF-8 bytes of the accented letter into %C3%A9, leaving
    // the slash and ampersand; XML escaping then makes the ampersand &amp;.
    AppParam::userName = "A B%\xC3\xA9/&";
    AppParam::appTheme = AppTheme::Light;
    AppParam::appLanguage = AppLanguage::English;
    // Coordinates are cut toward zero when written: 10.7 becomes 10 and -3.5 becomes -3, where
    // rounding down would give -4.
    AppParam::appUserImageRect = platform::Rect{{10.7, -3.5}, {100.2, 100.9}};
    AppParam::appUserImageBlur = 0.0;
    // This tab is stored under the name None, not its own.
    AppParam::functionTabSelect = FunctionTab::MyKalvero;
    AppParam::selectDeviceLocation = -1;
    ASSERT_EQ(RerirezProfile().save(), AppError::NoError);

    const std::string common = member(shared() + "/Common.ini");
    EXPECT_NE(common.find("<UserName>A%20B%25%C3%A9/&amp;</UserName>"), std::string::npos)
        << common;
    EXPECT_NE(common.find("<Theme>Light</Theme>"), std::string::npos);
    const std::string hub = member(shared() + "/KALVERO_RERIREZ.ini");
    for (const char* expected :
         {"<appUserImageRectX>10</appUserImageRectX>", "<appUserImageRectY>-3</appUserImageRectY>",
          "<appUserImageBlur>0.0</appUserImageBlur>", "<FunctionTabSelect>None</FunctionTabSelect>",
          "<SelectDevice>-1</SelectDevice>", "<AutoStart>false</AutoStart>"}) {
        EXPECT_NE(hub.find(expected), std::string::npos) << expected;
    }
    // An empty profile folder stays empty instead of naming the root.
    EXPECT_EQ(hub.find("<ProfileFilePath>/</ProfileFilePath>"), std::string::npos) << hub;

    // Clearing the memory first proves that the values checked below come from the files.
    AppParam::resetForTesting();
    ASSERT_EQ(RerirezProfile().load(), AppError::NoError);
    EXPECT_EQ(AppParam::userName, "A B%\xC3\xA9/&");
    EXPECT_EQ(AppParam::appTheme, AppTheme::Light);
    // The fraction of 10.7 was lost in the file, so the round trip gives 10.
    EXPECT_EQ(AppParam::appUserImageRect.origin.x, 10.0);
    EXPECT_EQ(AppParam::selectDeviceLocation, -1);
}

// A missing theme element means dark, while the stored name is matched by case: "dark" in lower
// case is not recognised and reads as light.
TEST_F(HubSettings, CommonFileWithoutThemeOrWithLowerCaseDarkReadsAsTheRulesSay) {
    fs::create_directories(shared());
    for (const auto& [theme, expected] : std::vector<std::pair<std::string, AppTheme>>{
             {"", AppTheme::Dark}, {"<Theme>dark</Theme>", AppTheme::Light}}) {
        const std::string document =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<CommonProfile>"
            "<Language>English</Language>" +
            theme + "</CommonProfile>\n";
        ASSERT_EQ(AppUtil::writeNewArchive(shared() + "/Common.ini", document, "profile.xml",
                                           AppUtil::OnWriteFailure::Silent),
                  AppError::NoError);
        // Starting from light shows that a missing element actively sets dark instead of leaving
        // the field alone.
        AppParam::appTheme = AppTheme::Light;
        EXPECT_EQ(RerirezProfile().Load_CommonProfile(), AppError::NoError);
        EXPECT_EQ(AppParam::appTheme, expected) << theme;
    }
}

// Every field set to something other than its default.
template <typename Record>
void fillShared(Record& record) {
    // A template, because the two configuration programs' records are separate types that share
    // these field names. Values away from the defaults make a field lost in the rewrite show up as
    // a changed line.
    record.functionTabSelect = FunctionTab::MLedSetting;
    record.profileFilePath = "/home/u/profiles/";
    record.firmwareFilePath = "/home/u/fw/";
    record.selectDevice = 123;
    record.selectDeviceType = DeviceType::Keyboard;
    record.selectColor = "FF102030";
    // Twenty entries match the index range of 0 to 19 that the hub's loader allows.
    record.customColor = std::vector<std::string>(20, "FF405060");
    record.customColorSelect = 7;
    record.windowPlacement.length = 44;
    record.windowPlacement.flags = 2;
    record.windowPlacement.showCmd = 1;
    record.windowPlacement.minPosition = {3, 4};
    record.windowPlacement.maxPosition = {5, 6};
    record.windowPlacement.normalPosition = {{100, 200}, {1000, 680}};
}

TEST_F(HubSettings, HandOverRewriteChangesOnlyTheSelectedDevice) {
    ApplicationQ3Profile q3;
    fillShared(q3);
    q3.appBackgroundImagePath = "/home/u/back.png";
    q3.appBackgroundImageRect = {{1, 2}, {3, 4}};
    q3.appPanelImagePath = "/home/u/panel.png";
    q3.KeyMappingOther = {"a", "b"};
    q3.printerName = "Office";
    q3.printZoom = 1.5;
    q3.printKeyboardImageAll = true;
    fs::create_directories(shared());
    ASSERT_EQ(AppUtil::saveQ3Profile(AppUtil::q3SettingsFilePath(), q3, "profile.xml"),
              AppError::NoError);
    ApplicationProfile q2;
    fillShared(q2);
    fs::create_directories(fs::path(AppUtil::q2SettingsFilePath()).parent_path());
    ASSERT_EQ(AppUtil::saveProfile(AppUtil::q2SettingsFilePath(), q2, "profile.xml"),
              AppError::NoError);

    // Both documents are taken before either rewrite, so the comparison covers the whole effect of
    // the two calls.
    const std::string q3Before = member(AppUtil::q3SettingsFilePath());
    const std::string q2Before = member(AppUtil::q2SettingsFilePath());
    EXPECT_EQ(AppUtil::rewriteQ3SelectDevice(0x01100000), AppError::NoError);
    EXPECT_EQ(AppUtil::rewriteQ2SelectDevice(0x01300000, DeviceType::Mouse), AppError::NoError);

    // The location is stored in decimal: 0x01100000 is 16777216 + 1048576 = 17825792. This rewrite
    // takes no device type, so one line differs.
    EXPECT_EQ(changedLines(q3Before, member(AppUtil::q3SettingsFilePath())),
              std::vector<std::string>{"    <SelectDevice>17825792</SelectDevice>\r"});
    // Here the type goes from Keyboard to Mouse along with the location, 0x01300000 or 19922944,
    // giving two lines in document order. The extra parentheses keep the macro from splitting its
    // argument at the comma inside the braces.
    EXPECT_EQ(changedLines(q2Before, member(AppUtil::q2SettingsFilePath())),
              (std::vector<std::string>{"    <SelectDevice>19922944</SelectDevice>\r",
                                        "    <SelectDeviceType>Mouse</SelectDeviceType>\r"}));
}

TEST_F(HubSettings, HandOverRewriteLeavesAFileThatDoesNotReadAsItIs) {
    fs::create_directories(shared());
    fs::create_directories(fs::path(AppUtil::q2SettingsFilePath()).parent_path());
    for (const std::string& path : {AppUtil::q3SettingsFilePath(), AppUtil::q2SettingsFilePath()}) {
        // The text opens with a zip entry's signature but has no valid archive behind it, so
        // reading must fail past the first bytes. The temporary stream closes at the end of the
        // statement, which puts the bytes on disk before they are read back.
        std::ofstream(path, std::ios::binary) << "PK\x03\x04 not really an archive";
    }
    // Both files received the same bytes, so one copy serves for both comparisons.
    const std::string before = bytesOf(AppUtil::q3SettingsFilePath());
    EXPECT_NE(AppUtil::rewriteQ3SelectDevice(5), AppError::NoError);
    EXPECT_NE(AppUtil::rewriteQ2SelectDevice(5, DeviceType::Keyboard), AppError::NoError);
    EXPECT_EQ(bytesOf(AppUtil::q3SettingsFilePath()), before);
    EXPECT_EQ(bytesOf(AppUtil::q2SettingsFilePath()), before);
    EXPECT_NE(AppUtil::rewriteQ2SelectDevice(5, DeviceType::Keyboard), AppError::NoError)
        << "no file at all is no file to rewrite";
}

}  // namespace
}  // namespace kalvero
