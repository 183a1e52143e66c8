/*
 * Checks how the q2 settings, the common settings and the built-in defaults travel between files
 * and AppParam, whose static members hold the results. A test writes an archive with a signed
 * document, or saves through the program's own code, then calls load() and reads AppParam back.
 * That store outlives a load, so the fixture resets it around each test, and a test that loads
 * repeatedly resets it in between. Otherwise a value left by an earlier step could pass for one
 * just read.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "CommonSource/XML/AppUtilProfile.h"
#include "CommonSource/XML/ApplicationProfileXML.h"
#include "CommonSource/XML/CommonProfile.h"
#include "CommonSource/XML/CommonProfileFile.h"
#include "CommonSource/XML/ProfileTestSupport.h"
#include "platform/core/Folders.h"
#include "platform/core/TempFolder.h"
#include "q2app/Utility/AppParam.h"
#include "q2app/XML/ApplicationProfile.h"
#include "q2app/XML/DefaultProfile.h"

namespace kalvero::q2 {
namespace {

// Each test starts from the store's initial values and no settings files.
class Q2Settings : public ::testing::Test {
  protected:
    void SetUp() override {
        AppParam::resetForTesting();
        // remove_all() accepts a path that does not exist, so a first run with no folders passes
        // here too.
        std::filesystem::remove_all(*platform::Folders::userApplicationSupport() + "/Danovik");
        std::filesystem::remove_all(documents() + "Danovik");
    }
    void TearDown() override { AppParam::resetForTesting(); }

    // The closing slash is part of the result: callers append a name directly, and the expected
    // default folders below end in a slash as well.
    static std::string documents() { return platform::Folders::documents() + "/"; }
    // Builds an archive of two members. The index lists profile.xml with the sign computed from
    // the very text stored beside it, so a changed document needs a new index. The parent folders
    // are made first because the fixture has just removed them.
    static void writeMember(const std::string& path, const std::string& document) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        kalvero::test::writeArchive(
            path, {{"profile.xml", document},
                   {"index.xml",
                    kalvero::test::indexOf({{"profile.xml", ProfileText::signOf(document)}})}});
    }
    // The root element and the closing line break belong to the signed text. An empty body still
    // gives a complete document, one that sets no values.
    static void writeSettings(const std::string& body) {
        writeMember(*platform::Folders::olderProgramFolder() + "/Application.ini",
                    "<ApplicationProfile>" + body + "</ApplicationProfile>\r\n");
    }
};

TEST_F(Q2Settings, WithoutFilesTheDefaultFoldersApply) {
    // A tab other than the expected one, so the check below proves that load() sets the tab even
    // while it reports FileRead.
    AppParam::functionTabSelect = FunctionTab::MLedSetting;
    EXPECT_EQ(ApplicationProfile::load(), AppError::FileRead);
    EXPECT_EQ(AppParam::functionTabSelect, FunctionTab::ApcSetting);
    EXPECT_EQ(AppParam::firmwareFilePath, documents());
    EXPECT_EQ(AppParam::userProfileFilePath, documents() + "Danovik/KALVERO/");
    // SetUp removed this folder, so finding it here shows that load() creates it on disk besides
    // storing its name.
    EXPECT_TRUE(std::filesystem::is_directory(documents() + "Danovik/KALVERO"));
}

TEST_F(Q2Settings, StoredValuesAreTakenWithinTheirBounds) {
    const struct {
        std::string body;
        // A plain function pointer takes lambdas without captures, so each check reaches its data
        // through statics: AppParam and documents().
        void (*check)();
    } cases[] = {
        {"<CustomColorSelect>25</CustomColorSelect>",
         [] { EXPECT_EQ(AppParam::customColorSelect, 19); }},
        {"<CustomColorSelect>-3</CustomColorSelect>",
         [] { EXPECT_EQ(AppParam::customColorSelect, 0); }},
        {"<FunctionTabSelect>None</FunctionTabSelect>",
         [] { EXPECT_EQ(AppParam::functionTabSelect, FunctionTab::ApcSetting); }},
        {"<FunctionTabSelect>MSensorSetting</FunctionTabSelect><SelectDeviceType>Mouse"
         "</SelectDeviceType>",
         [] {
             EXPECT_EQ(AppParam::functionTabSelect, FunctionTab::MSensorSetting);
             EXPECT_EQ(AppParam::selectDeviceType, DeviceType::Mouse);
         }},
        {"<FirmwareFilePath>/fw/a</FirmwareFilePath><ProfileFilePath>/p/</ProfileFilePath>",
         [] {
             // A missing closing slash is added and an existing one is not doubled: "/fw/a"
             // becomes "/fw/a/", while "/p/" stays as it is.
             EXPECT_EQ(AppParam::firmwareFilePath, "/fw/a/");
             EXPECT_EQ(AppParam::userProfileFilePath, "/p/");
         }},
        // An empty stored folder stays empty, so the Documents default applies.
        {"<FirmwareFilePath></FirmwareFilePath>",
         [] { EXPECT_EQ(AppParam::firmwareFilePath, documents()); }},
        {"<SelectDevice>22020096</SelectDevice>",
         [] { EXPECT_EQ(AppParam::selectDeviceLocation, 22020096); }},
        {"<SelectDevice>4294967296</SelectDevice>",
         [] { EXPECT_EQ(AppParam::selectDeviceLocation, 0); }},
        {"<SelectDevice>-5</SelectDevice>", [] { EXPECT_EQ(AppParam::selectDeviceLocation, 0); }},
    };
    for (const auto& c : cases) {
        // Without this reset a row could pass or fail on what the row before it left, such as the
        // MSensorSetting tab or the Mouse type.
        AppParam::resetForTesting();
        writeSettings(c.body);
        EXPECT_EQ(ApplicationProfile::load(), AppError::NoError) << c.body;
        // The checks inside the lambdas do not print the body themselves; the trace adds it to
        // their failure messages.
        SCOPED_TRACE(c.body);
        c.check();
    }
}

TEST_F(Q2Settings, ThePaletteKeepsTwentyColours) {
    std::string colors;
    for (int i = 0; i < 22; ++i) {
        // Two entries more than the palette holds, so that the surplus has to be dropped on
        // loading.
        colors +=
            "<string>FF0000" + std::string(i < 16 ? "0" : "") + std::to_string(i) + "</string>";
    }
    writeSettings("<SelectColor>FF00FF00</SelectColor><CustomColor>" + colors + "</CustomColor>");
    ASSERT_EQ(ApplicationProfile::load(), AppError::NoError);
    // Fatal on purpose: the checks below index up to 19, which a shorter list would not allow.
    ASSERT_EQ(AppParam::customColor.size(), 20u);
    // The pairs read alpha, red, green, blue, so FF 00 FF 00 is opaque green.
    EXPECT_EQ(AppParam::selectColor, (platform::Color{0, 1, 0, 1}));
    EXPECT_DOUBLE_EQ(AppParam::customColor[1].blue, 1.0 / 255);
    // The digits of entry 19 are read as hexadecimal: "19" is 25, which gives 25/255 and not
    // 19/255.
    EXPECT_DOUBLE_EQ(AppParam::customColor[19].blue, 0x19 / 255.0);
}

TEST_F(Q2Settings, CommonSettingsWin) {
    CommonProfileFile common;
    common.language = AppLanguage::English;
    common.theme = AppTheme::Light;
    // The escaped form goes into the file; the store ends up with the decoded "Kai S".
    common.userName = "Kai%20S";
    std::filesystem::create_directories(*platform::Folders::sharedFolder());
    ASSERT_EQ(kalvero::AppUtil::saveProfile(*platform::Folders::sharedFolder() + "/Common.ini",
                                            common, "profile.xml"),
              kalvero::AppError::NoError);
    // The application's file exists but sets nothing, so language, theme and name below can come
    // from the common file alone.
    writeSettings("");
    ASSERT_EQ(ApplicationProfile::load(), AppError::NoError);
    EXPECT_EQ(AppParam::appLanguage, AppLanguage::English);
    EXPECT_EQ(AppParam::appTheme, AppTheme::Light);
    EXPECT_EQ(AppParam::userName, "Kai S");
}

TEST_F(Q2Settings, SavedSettingsLoadBackAndSurviveTheHubsRewrite) {
    // The red byte equals the index, so a palette stored in the wrong order or cut short would
    // show at entry 19.
    for (std::size_t i = 0; i < 20; ++i) {
        AppParam::customColor[i] = platform::Color::fromBytes(static_cast<int>(i), 0, 0, 1.0);
    }
    AppParam::customColorSelect = 7;
    AppParam::functionTabSelect = FunctionTab::MLedSetting;
    AppParam::firmwareFilePath = "/fw";
    AppParam::userProfileFilePath = "/profiles/";
    AppParam::selectDeviceLocation = 0x01500000;
    AppParam::selectDeviceType = DeviceType::Mouse;
    // These fractions tell truncation from its neighbours: rounding would turn 12.7 into 13, and
    // rounding down would turn -3.5 into -4.
    AppParam::windowPlacement.normalPosition = {{12.7, -3.5}, {800.2, 600.9}};
    AppParam::windowPlacement.showCmd = 1;
    ASSERT_EQ(ApplicationProfile::save(), AppError::NoError);

    // The hub hands another device over: it rewrites only the selection.
    const std::string file = *platform::Folders::olderProgramFolder() + "/Application.ini";
    kalvero::ApplicationProfile stored;
    ASSERT_EQ(kalvero::AppUtil::loadProfile(file, stored, "profile.xml"),
              kalvero::AppError::NoError);
    // The folder was set as "/fw", so the slash is already in the saved file and not just added on
    // loading.
    EXPECT_EQ(stored.firmwareFilePath, "/fw/");
    stored.selectDevice = 0x01400000;
    stored.selectDeviceType = DeviceType::Keyboard;
    // The whole record is written again, not two fields. Colours, tab, folders and window
    // placement survive only if the record carries them through both reading and writing.
    ASSERT_EQ(kalvero::AppUtil::saveRecord<kalvero::ApplicationProfileXML>(
                  file, stored, "profile.xml", kalvero::AppUtil::OnWriteFailure::Silent),
              kalvero::AppError::NoError);

    // Clears what was set before the save, so the values below must come from the file.
    AppParam::resetForTesting();
    ASSERT_EQ(ApplicationProfile::load(), AppError::NoError);
    EXPECT_EQ(AppParam::selectDeviceLocation, 0x01400000);
    EXPECT_EQ(AppParam::selectDeviceType, DeviceType::Keyboard);
    EXPECT_EQ(AppParam::customColorSelect, 7);
    EXPECT_EQ(AppParam::customColor[19], platform::Color::fromBytes(19, 0, 0, 1.0));
    EXPECT_EQ(AppParam::functionTabSelect, FunctionTab::MLedSetting);
    EXPECT_EQ(AppParam::firmwareFilePath, "/fw/");
    EXPECT_EQ(AppParam::userProfileFilePath, "/profiles/");
    EXPECT_EQ(AppParam::windowPlacement.showCmd, 1);
    EXPECT_EQ(AppParam::windowPlacement.normalPosition,
              (platform::Rect{{12, -3}, {800, 600}}));  // whole numbers toward zero
}

TEST_F(Q2Settings, DefaultsFillTenStandardColours) {
    // The build's copy under "Profile".
    ASSERT_EQ(DefaultProfile::load(), AppError::NoError);
    EXPECT_FALSE(AppParam::localizeList.empty());
    AppParam::resetForTesting();

    // An empty folder named as the resource folder makes load() fail, which proves that the
    // variable is honoured before a file is put there.
    platform::TempFolder resources;
    ::setenv("KALVERO_RESOURCES", resources.path().c_str(), 1);
    EXPECT_NE(DefaultProfile::load(), AppError::NoError);
    std::string colors;
    // Twelve colours for ten places. Entry 9 is "000009", the last that is kept.
    for (int i = 0; i < 12; ++i) {
        colors += "<string>0000" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "</string>";
    }
    writeMember(resources.path() + "/Profile/Application.def",
                "<DefaultProfile><LocalizeList><string>English</string></LocalizeList>"
                "<StanderdColor>" +
                    colors + "</StanderdColor></DefaultProfile>");
    ASSERT_EQ(DefaultProfile::load(), AppError::NoError);
    ::unsetenv("KALVERO_RESOURCES");
    EXPECT_EQ(AppParam::localizeList, std::vector<std::string>{"English"});
    ASSERT_EQ(AppParam::standerdColor.size(), 10u);
    EXPECT_DOUBLE_EQ(AppParam::standerdColor[9].blue, 9 / 255.0);
    // Six digits carry no alpha pair; such a colour is loaded as fully opaque.
    EXPECT_DOUBLE_EQ(AppParam::standerdColor[9].alpha, 1.0);
}

}  // namespace
}  // namespace kalvero::q2
