/*
 * Exercises loading and saving of the programs' settings files through ApplicationQ3Profile,
 * DefaultProfile and AppUtil, and checks the results in the static fields of AppParam. A settings
 * file here is an archive holding profile.xml and an index.xml that lists a sign for it, and tests
 * build both good and deliberately broken archives in the shared folder. Loads are checked for
 * defaults, clamping and error codes. Saves are checked for what they write and for setting an
 * unreadable old file aside under the same name plus ".unreadable". Because AppParam is shared by
 * the whole process, the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/XML/AppUtilProfile.h"
#include "CommonSource/XML/ApplicationProfile.h"
#include "CommonSource/XML/ApplicationQ3Profile.h"
#include "CommonSource/XML/CommonProfileFile.h"
#include "CommonSource/XML/DefaultProfile.h"
#include "CommonSource/XML/ProfileTestSupport.h"
#include "CommonSource/XML/ProfileText.h"
#include "CommonSource/XML/RerirezProfile.h"
#include "platform/core/Folders.h"
#include "platform/core/TempFolder.h"
#include "support/LogWatch.h"

using namespace kalvero;

namespace {

// Each test starts from the store's initial values and an empty shared folder.
class SettingsLoaderTest : public ::testing::Test {
  protected:
    // AppParam's fields outlive a single test, so values left by an earlier one would otherwise
    // decide the outcome here. The folders go too, because several tests depend on a settings file
    // being absent at the start.
    void SetUp() override {
        AppParam::resetForTesting();
        std::filesystem::remove_all(shared());
        // remove_all also deletes a plain file, which matters because one test puts a file at this
        // very path to block the folder.
        std::filesystem::remove_all(*platform::Folders::userApplicationSupport() + "/Danovik");
    }
    void TearDown() override {
        AppParam::resetForTesting();
        // The text callback is static as well. Left installed, it would change the default user
        // name seen by later tests, which expect the bare key.
        ApplicationQ3Profile::setLocalizedText(nullptr);
    }

    static std::string shared() { return *platform::Folders::sharedFolder(); }
    static std::string settingsFile() { return shared() + "/Application.KVSW.ini"; }
    // Carries the trailing slash that loaded folder paths end with, so that it compares equal to
    // the default firmware path.
    static std::string documentsFolder() { return platform::Folders::documents() + "/"; }

    // Writes a settings file whose member holds `body` inside the root element.
    static void writeSettings(const std::string& body) {
        std::filesystem::create_directories(shared());
        // The sign is computed over the whole string, closing line break included, so the member
        // must be stored byte for byte as built here or the load ends in CrcError.
        const std::string document = "<ApplicationProfile>" + body + "</ApplicationProfile>\r\n";
        test::writeArchive(
            settingsFile(),
            {{"profile.xml", document},
             {"index.xml", test::indexOf({{"profile.xml", ProfileText::signOf(document)}})}});
    }

    static void writeCommon(AppLanguage language, AppTheme theme, const std::string& storedName) {
        std::filesystem::create_directories(shared());
        CommonProfileFile file;
        file.language = language;
        file.theme = theme;
        file.userName = storedName;
        // A failed ASSERT returns from this helper only. The calling test carries on and then
        // fails at its own checks.
        ASSERT_EQ(AppUtil::saveProfile(shared() + "/Common.ini", file, "profile.xml"),
                  AppError::NoError);
    }
};

}  // namespace

// A missing file is reported as FileRead, yet defaults are still applied. The default user name is
// looked up through the text callback with the key RerirezSideBarUserName.
TEST_F(SettingsLoaderTest, WithoutFilesTheStartDefaultsApply) {
    ApplicationQ3Profile::setLocalizedText([](const std::string& key) { return "text of " + key; });
    EXPECT_EQ(ApplicationQ3Profile().load(), AppError::FileRead);
    EXPECT_EQ(AppParam::functionTabSelect, FunctionTab::MyKalvero);
    EXPECT_EQ(AppParam::firmwareFilePath, documentsFolder());
    EXPECT_EQ(AppParam::userName, "text of RerirezSideBarUserName");
    // This is the start value. A file that is present but has no timing element gives Forground
    // instead, as the clamping test shows.
    EXPECT_EQ(AppParam::KeyboardRefreshTiming, KeyRefreshTimig::Always);
    EXPECT_EQ(AppParam::appLanguage, AppLanguage::Japanese);
}

TEST_F(SettingsLoaderTest, CommonSettingsGiveLanguageThemeAndTheDecodedName) {
    struct Case {
        std::string stored;
        std::string expected;
    };
    // In the second case %20 becomes a space, %25 a percent sign, and %C3%A9 the two bytes of one
    // UTF-8 letter. The third has nothing to decode, and characters such as / and & pass through
    // unchanged.
    const Case cases[] = {
        {ProfileText::percentEncodeQuery("A B%\xC3\xA9"), "A B%\xC3\xA9"},
        {"A%20B%25%C3%A9", "A B%\xC3\xA9"},
        {"Tom/&Jerry", "Tom/&Jerry"},
        {"100%", "100%"},  // not encoded as the hub encodes: taken as it stands
    };
    for (const Case& c : cases) {
        writeCommon(AppLanguage::English, AppTheme::Light, c.stored);
        // The first two cases expect the same name, so without clearing it a load that left the
        // name alone would pass the second one.
        AppParam::userName.clear();
        EXPECT_EQ(ApplicationQ3Profile().Load_CommonProfile(), AppError::NoError);
        EXPECT_EQ(AppParam::userName, c.expected) << c.stored;
    }
    EXPECT_EQ(AppParam::appLanguage, AppLanguage::English);
    EXPECT_EQ(AppParam::appTheme, AppTheme::Light);

    // An empty name in the file gives the default name.
    writeCommon(AppLanguage::Japanese, AppTheme::Dark, "");
    // There is no Application.KVSW.ini here, only Common.ini. The checks below show that load()
    // applies the common settings even so.
    ApplicationQ3Profile().load();
    // No text callback is installed in this test, so the default name is the key itself.
    EXPECT_EQ(AppParam::userName, "RerirezSideBarUserName");
    EXPECT_EQ(AppParam::appTheme, AppTheme::Dark);
}

// Several values are chosen because they do not come back as they went in: paths without a final
// slash, fractional window coordinates, a half transparent colour and a palette choice.
TEST_F(SettingsLoaderTest, SaveThenLoadGivesBackTheSavedValues) {
    AppParam::functionTabSelect = FunctionTab::LedSetting;
    AppParam::userProfileFilePath = "/home/u/profiles";
    AppParam::firmwareFilePath = "/fw/";
    AppParam::selectDeviceLocation = 0x14200000;
    AppParam::selectDeviceType = DeviceType::Keyboard;
    // The window rectangle loses its fractions by truncation, not rounding: 100.7 comes back as
    // 100 and 1280.4 as 1280. The background image rectangle below keeps its 1.5.
    AppParam::windowPlacement.normalPosition = {{100.7, 50.2}, {1280.4, 800}};
    AppParam::appBackgroundImagePath = "/pics/a&b.png";
    AppParam::appBackgroundImageRect = {{1.5, 2}, {3, 4}};
    AppParam::appPanelImageBlur = 2.5;
    AppParam::KeyboardTopPanel = WapllPaperType::UserColor;
    // The alpha of 0.5 is not kept for this colour, which is read back as fully opaque.
    AppParam::KeyboardBackgroundColor = {0, 1, 0, 0.5};
    AppParam::KeyboardWallpaperSwitch = false;
    AppParam::KeyboardRefreshTiming = KeyRefreshTimig::Forground;
    AppParam::KeyboardRefreshRate = 3000;
    AppParam::KeyMappingOther = {"0004", "C0E2"};
    AppParam::printZoom = 1.25;
    AppParam::printKeyboardImageAll = true;
    AppParam::selectColor = {0, 0, 1, 1};
    AppParam::customColorSelect = 5;
    AppParam::userName = "Someone";
    ASSERT_EQ(ApplicationQ3Profile().save(), AppError::NoError);

    const std::string stored = test::member(settingsFile(), "profile.xml");
    // The user name must stay out of this member. Load_CommonProfile takes it from Common.ini.
    EXPECT_EQ(stored.find("Someone"), std::string::npos);
    EXPECT_NE(stored.find("<ProfileFilePath>/home/u/profiles/</ProfileFilePath>"),
              std::string::npos);
    // The firmware path set above is written as an empty element, and the load below turns that
    // into the documents folder.
    EXPECT_NE(stored.find("<FirmwareFilePath></FirmwareFilePath>"), std::string::npos);

    // Without this reset the checks below would pass on the values still in memory, even if the
    // load read nothing.
    AppParam::resetForTesting();
    ASSERT_EQ(ApplicationQ3Profile().load(), AppError::NoError);
    EXPECT_EQ(AppParam::functionTabSelect, FunctionTab::LedSetting);
    EXPECT_EQ(AppParam::userProfileFilePath, "/home/u/profiles/");
    EXPECT_EQ(AppParam::firmwareFilePath, documentsFolder());
    EXPECT_EQ(AppParam::selectDeviceLocation, 0x14200000);
    EXPECT_EQ(AppParam::selectDeviceType, DeviceType::Keyboard);
    EXPECT_EQ(AppParam::windowPlacement.normalPosition, (platform::Rect{{100, 50}, {1280, 800}}));
    EXPECT_EQ(AppParam::appBackgroundImagePath, "/pics/a&b.png");
    EXPECT_EQ(AppParam::appBackgroundImageRect, (platform::Rect{{1.5, 2}, {3, 4}}));
    EXPECT_EQ(AppParam::appPanelImageBlur, 2.5);
    EXPECT_EQ(AppParam::KeyboardTopPanel, WapllPaperType::UserColor);
    EXPECT_EQ(AppParam::KeyboardBackgroundColor, (platform::Color{0, 1, 0, 1}));
    EXPECT_FALSE(AppParam::KeyboardWallpaperSwitch);
    EXPECT_EQ(AppParam::KeyboardRefreshTiming, KeyRefreshTimig::Forground);
    EXPECT_EQ(AppParam::KeyboardRefreshRate, 3000);
    EXPECT_EQ(AppParam::KeyMappingOther, (std::vector<std::string>{"0004", "C0E2"}));
    EXPECT_EQ(AppParam::printZoom, 1.25);
    EXPECT_TRUE(AppParam::printKeyboardImageAll);
    // The palette is not kept by this program: the defaults come back.
    EXPECT_EQ(AppParam::selectColor, (platform::Color{1, 0, 0, 1}));
    EXPECT_EQ(AppParam::customColorSelect, 0);
    EXPECT_EQ(AppParam::customColor[0], platform::Color{});
}

// Each case puts a fragment inside the root element and names the condition that must hold after
// the load. Out of range or unknown values are corrected silently: the load still returns NoError.
TEST_F(SettingsLoaderTest, LoadClampsAndNormalisesWhatTheFileHolds) {
    struct Case {
        std::string body;
        std::function<bool()> holds;
    };
    // The refresh rate is held between 1000 and 10000, so 250 becomes 1000 and 20000 becomes
    // 10000, while 4000 passes. The palette index is held between 0 and 19, so 25 becomes 19 and
    // -3 becomes 0. A switch value of 2 counts as off, and an unknown tab name gives MyKalvero.
    const Case cases[] = {
        {"",
         [] {
             // With an empty root element these are the record's own defaults, which differ from
             // the start values for the refresh timing.
             return AppParam::KeyboardRefreshRate == 1000 &&
                    AppParam::functionTabSelect == FunctionTab::MyKalvero &&
                    AppParam::KeyboardRefreshTiming == KeyRefreshTimig::Forground;
         }},
        {"<KeyboardRefreshRate>250</KeyboardRefreshRate>",
         [] { return AppParam::KeyboardRefreshRate == 1000; }},
        {"<KeyboardRefreshRate>20000</KeyboardRefreshRate>",
         [] { return AppParam::KeyboardRefreshRate == 10000; }},
        {"<KeyboardRefreshRate>4000</KeyboardRefreshRate>",
         [] { return AppParam::KeyboardRefreshRate == 4000; }},
        {"<KeyboardRefreshRate>10000</KeyboardRefreshRate>",
         [] { return AppParam::KeyboardRefreshRate == 10000; }},
        {"<CustomColorSelect>25</CustomColorSelect>",
         [] { return AppParam::customColorSelect == 19; }},
        {"<CustomColorSelect>-3</CustomColorSelect>",
         [] { return AppParam::customColorSelect == 0; }},
        {"<KeyboardWallpaperSwitch>2</KeyboardWallpaperSwitch>",
         [] { return !AppParam::KeyboardWallpaperSwitch; }},
        {"<KeyboardWallpaperSwitch>1</KeyboardWallpaperSwitch>",
         [] { return AppParam::KeyboardWallpaperSwitch; }},
        {"<FunctionTabSelect>Nonsense</FunctionTabSelect>",
         [] { return AppParam::functionTabSelect == FunctionTab::MyKalvero; }},
        {"<ProfileFilePath>/p</ProfileFilePath><FirmwareFilePath>/tmp/fw</FirmwareFilePath>",
         [] {
             // A missing final slash is added on load. The next case shows that a slash already
             // there is not doubled.
             return AppParam::userProfileFilePath == "/p/" &&
                    AppParam::firmwareFilePath == "/tmp/fw/";
         }},
        {"<ProfileFilePath>/p/</ProfileFilePath>",
         [] { return AppParam::userProfileFilePath == "/p/"; }},
        {"<ProfileFilePath></ProfileFilePath>",
         [] { return AppParam::userProfileFilePath == "/kept/"; }},
        {"<SelectColor>80FF0000</SelectColor><CustomColor><string>FF00FF00</string></CustomColor>",
         [] {
             // Colours are hexadecimal with alpha first: 80FF0000 is alpha 0x80, or 128 of 255,
             // with full red. The custom list has a single entry, so the slot after it holds the
             // default colour.
             return AppParam::selectColor == platform::Color{1, 0, 0, 128 / 255.0} &&
                    AppParam::customColor[0] == platform::Color{0, 1, 0, 1} &&
                    AppParam::customColor[1] == platform::Color{};
         }},
    };
    for (const Case& c : cases) {
        AppParam::resetForTesting();
        // Set after the reset and before the load, so that the case with an empty ProfileFilePath
        // can show that an empty element leaves the current folder alone.
        AppParam::userProfileFilePath = "/kept/";
        writeSettings(c.body);
        EXPECT_EQ(ApplicationQ3Profile().load(), AppError::NoError) << c.body;
        EXPECT_TRUE(c.holds()) << c.body;
    }
}

TEST_F(SettingsLoaderTest, UnreadableSettingsChangeOnlyTheTab) {
    std::filesystem::create_directories(shared());
    // The listed sign does not match the member's content, so the load must refuse the document
    // although it is well formed.
    test::writeArchive(settingsFile(), {{"profile.xml", "<ApplicationProfile/>"},
                                        {"index.xml", test::indexOf({{"profile.xml", "0000"}})}});
    // A successful load would raise 5 to at least 1000, so finding 5 afterwards proves that the
    // rate was not touched.
    AppParam::KeyboardRefreshRate = 5;
    EXPECT_EQ(ApplicationQ3Profile().load(), AppError::CrcError);
    EXPECT_EQ(AppParam::functionTabSelect, FunctionTab::MyKalvero);
    EXPECT_EQ(AppParam::KeyboardRefreshRate, 5);

    // A file whose index does not list the member applies the record's defaults.
    test::writeArchive(settingsFile(), {{"index.xml", test::indexOf({{"other.xml", "0000"}})}});
    // A member that the index does not list is no error for a load, unlike one that is listed but
    // absent from the archive. The rate moves from 5 to the default of 1000.
    EXPECT_EQ(ApplicationQ3Profile().load(), AppError::NoError);
    EXPECT_EQ(AppParam::KeyboardRefreshRate, 1000);
}

// Saving adds a final slash to a folder path. Done to an empty path, that would store "/", and the
// next load would take the root as the profile folder instead of keeping the current one.
TEST_F(SettingsLoaderTest, AnEmptyProfileFolderIsNotSavedAsTheRoot) {
    ASSERT_EQ(ApplicationQ3Profile().save(), AppError::NoError);
    const std::string stored = test::member(settingsFile(), "profile.xml");
    EXPECT_NE(stored.find("<ProfileFilePath></ProfileFilePath>"), std::string::npos);
    AppParam::userProfileFilePath = "/kept/";
    ApplicationQ3Profile().load();
    EXPECT_EQ(AppParam::userProfileFilePath, "/kept/");
}

TEST_F(SettingsLoaderTest, ASharedFolderThatCannotBeMadeIsAFileWriteError) {
    const std::string danovik = *platform::Folders::userApplicationSupport() + "/Danovik";
    // Only the parent folder is made. A plain file then takes the name that the shared folder's
    // path runs through, so creating that folder must fail.
    std::filesystem::create_directories(*platform::Folders::userApplicationSupport());
    test::writeBytes(danovik, "a file where the folder belongs");
    EXPECT_EQ(ApplicationQ3Profile().Save_CommonProfile(), AppError::FileWrite);
    EXPECT_EQ(ApplicationQ3Profile().save(), AppError::FileWrite);
    // The failed saves must not delete or overwrite what stands in the way.
    EXPECT_EQ(test::readBytes(danovik), "a file where the folder belongs");
    std::filesystem::remove(danovik);
    // The same call succeeds once the obstacle is gone, and it creates the missing folders itself.
    EXPECT_EQ(ApplicationQ3Profile().Save_CommonProfile(), AppError::NoError);
    EXPECT_TRUE(std::filesystem::is_directory(shared()));
}

TEST_F(SettingsLoaderTest, DefaultsFileFillsLanguagesAndThePalette) {
    // The defaults file is looked up in the folder named by KALVERO_RESOURCES, so pointing that at
    // a temporary folder lets the test supply its own Application.def.
    platform::TempFolder resources;
    ::setenv("KALVERO_RESOURCES", resources.path().c_str(), 1);
    // Writes a signed defaults file with two languages and the given number of colours. Colour i
    // is its two-digit number after four zeros, so entry 9 is 000009, and a position in the
    // palette can be told from its value.
    const auto writeDefaults = [&](int colours) {
        std::string document =
            "<DefaultProfile><LocalizeList><string>English</string><string>Japanese</string></"
            "LocalizeList><StanderdColor>";
        for (int i = 0; i < colours; ++i) {
            document +=
                "<string>0000" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "</string>";
        }
        document += "</StanderdColor></DefaultProfile>";
        test::writeArchive(
            resources.path() + "/Application.def",
            {{"profile.xml", document},
             {"index.xml", test::indexOf({{"profile.xml", ProfileText::signOf(document)}})}});
    };

    // Nothing has been written to the folder yet, so this is the case of a missing file.
    EXPECT_EQ(DefaultProfile::load(), AppError::FileRead);
    EXPECT_TRUE(AppParam::localizeList.empty());

    // Two colours more than the palette holds: the first ten are taken and the rest dropped.
    writeDefaults(12);
    ASSERT_EQ(DefaultProfile::load(), AppError::NoError);
    EXPECT_EQ(AppParam::localizeList, (std::vector<std::string>{"English", "Japanese"}));
    ASSERT_EQ(AppParam::standerdColor.size(), 10U);
    EXPECT_EQ(AppParam::standerdColor[9], AppUtil::strToColor("000009"));

    // Clears the ten colours of the first load. Otherwise entry 3 could still hold 000003 rather
    // than show what a short list leaves there.
    AppParam::resetForTesting();
    writeDefaults(3);
    ASSERT_EQ(DefaultProfile::load(), AppError::NoError);
    EXPECT_EQ(AppParam::standerdColor[2], AppUtil::strToColor("000002"));
    EXPECT_EQ(AppParam::standerdColor[3], platform::Color{});
    ::unsetenv("KALVERO_RESOURCES");
}

// Each settings file the programs write over on quitting: one they could not
// read (and so started from defaults) stays beside the new one.
TEST_F(SettingsLoaderTest, AnUnreadableSettingsFileIsKeptBesideTheNewOne) {
    // Pairs a file name with the save used for it, so that the rule is checked for each of the
    // four record types.
    struct Writer {
        const char* file;
        std::function<AppError(const std::string& path)> save;
    };
    const Writer writers[] = {
        {"Application.KVSW.ini",
         [](const std::string& path) {
             return AppUtil::saveQ3Profile(path, ApplicationQ3Profile{}, "profile.xml");
         }},
        {"Common.ini",
         [](const std::string& path) {
             return AppUtil::saveProfile(path, CommonProfileFile{}, "profile.xml");
         }},
        {"KALVERO_RERIREZ.ini",
         [](const std::string& path) {
             return AppUtil::saveRerirezProfile(path, RerirezProfile{}, "profile.xml");
         }},
        {"Application.ini",
         [](const std::string& path) {
             return AppUtil::saveProfile(path, ApplicationProfile{}, "profile.xml");
         }},
    };
    // One document serves all four writers. It must count as readable for each of them, whichever
    // record type the writer saves.
    const std::string document = "<ApplicationProfile></ApplicationProfile>\r\n";
    struct Stored {
        const char* what;
        std::vector<platform::ZipArchive::Member> members;  // none: not an archive
        // True when the old bytes are expected in the ".unreadable" file after the save.
        bool kept;
    };
    // Each damaged case fails in its own way. The document that does not parse carries a correct
    // sign, so only its missing end tag makes it unreadable. An archive with only another member
    // is set aside too, although a load accepts an index that does not list profile.xml.
    const Stored stored[] = {
        {"not an archive", {}, true},
        {"a sign that does not fit",
         {{"profile.xml", document}, {"index.xml", test::indexOf({{"profile.xml", "0000"}})}},
         true},
        {"another member only",
         {{"other.xml", document},
          {"index.xml", test::indexOf({{"other.xml", ProfileText::signOf(document)}})}},
         true},
        {"a document that does not parse",
         {{"profile.xml", "<ApplicationProfile>"},
          {"index.xml",
           test::indexOf({{"profile.xml", ProfileText::signOf("<ApplicationProfile>")}})}},
         true},
        {"a readable file",
         {{"profile.xml", document},
          {"index.xml", test::indexOf({{"profile.xml", ProfileText::signOf(document)}})}},
         false},
    };
    std::filesystem::create_directories(shared());
    for (const Writer& writer : writers) {
        const std::string path = shared() + "/" + writer.file;
        const std::string kept = path + ".unreadable";
        for (const Stored& s : stored) {
            SCOPED_TRACE(std::string(writer.file) + ", " + s.what);
            std::filesystem::remove(path);
            // An earlier kept file is planted so that both outcomes show: a newly damaged file
            // must replace it, and a readable one must leave it as it was.
            test::writeBytes(kept, "an older unreadable file");
            if (s.members.empty()) {
                test::writeBytes(path, "the user's settings, damaged");
            } else {
                test::writeArchive(path, s.members);
            }
            const std::string before = test::readBytes(path);

            ASSERT_EQ(writer.save(path), AppError::NoError);
            std::optional<std::string> bytes;
            // The new file must read back with a matching sign, whatever stood there before.
            EXPECT_EQ(AppUtil::readSignedMember(path, "profile.xml", {}, bytes), AppError::NoError);
            EXPECT_EQ(test::readBytes(kept), s.kept ? before : "an older unreadable file");
        }
        // Writing over a readable file, or with no file there, keeps nothing.
        std::filesystem::remove(kept);
        // The file from the last pass is still in place and reads whole, so this save writes over
        // a readable file. Removing it makes the next save the one with no file there.
        ASSERT_EQ(writer.save(path), AppError::NoError);
        std::filesystem::remove(path);
        ASSERT_EQ(writer.save(path), AppError::NoError);
        EXPECT_FALSE(std::filesystem::exists(kept));
    }
}

// A settings file whose index names a member the archive does not hold
// under that name, or that has no index, reads as damaged: the load says
// why in the log, and the quit's save keeps it beside the new file.
TEST_F(SettingsLoaderTest, AMissingMemberIsLoggedAndTheFileKeptAsUnreadable) {
    struct Program {
        const char* file;
        // The first two programs ignore the path, because their load() finds the file itself. The
        // file name in the table must therefore be the one that program reads, or the expected
        // path will not appear in the log.
        std::function<void(const std::string& path)> load;
        std::function<AppError(const std::string& path)> save;
    };
    const Program programs[] = {
        {"KALVERO_RERIREZ.ini", [](const std::string&) { RerirezProfile().load(); },
         [](const std::string& path) {
             return AppUtil::saveRerirezProfile(path, RerirezProfile{}, "profile.xml");
         }},
        {"Application.KVSW.ini", [](const std::string&) { ApplicationQ3Profile().load(); },
         [](const std::string& path) {
             return AppUtil::saveQ3Profile(path, ApplicationQ3Profile{}, "profile.xml");
         }},
        // kalvero-q2's Application.ini, read as kalvero-q2 reads it.
        {"Application.ini",
         [](const std::string& path) {
             ApplicationProfile record;
             AppUtil::loadProfile(path, record, "profile.xml");
         },
         [](const std::string& path) {
             return AppUtil::saveProfile(path, ApplicationProfile{}, "profile.xml");
         }},
    };
    const std::string document = "<ApplicationProfile></ApplicationProfile>\r\n";
    const std::string index = test::indexOf({{"profile.xml", ProfileText::signOf(document)}});
    struct Stored {
        const char* what;
        std::vector<platform::ZipArchive::Member> members;
        const char* reason;
    };
    // The index carries the right sign for the document, so the absent name is the only thing
    // wrong in the first two cases. A member stored as ../profile.xml does not count as
    // profile.xml.
    const Stored stored[] = {
        {"an index listing a member that is missing",
         {{"index.xml", index}},
         ": profile.xml: no such member"},
        {"the member stored as ../profile.xml",
         {{"../profile.xml", document}, {"index.xml", index}},
         ": profile.xml: no such member"},
        {"no index", {{"profile.xml", document}}, ": index.xml: no such member"},
    };
    std::filesystem::create_directories(shared());
    for (const Program& program : programs) {
        const std::string path = shared() + "/" + program.file;
        for (const Stored& s : stored) {
            SCOPED_TRACE(std::string(program.file) + ", " + s.what);
            // Removed on each pass, so that the comparison at the end can only be met by a file
            // that this pass's save put there.
            std::filesystem::remove(path + ".unreadable");
            test::writeArchive(path, s.members);
            const std::string before = test::readBytes(path);
            std::string logged;
            {
                test::LogWatch log;
                program.load(path);
                // The text is taken before the save runs, so the message looked for must come from
                // the load.
                logged = log.upToNow();
            }
            EXPECT_NE(logged.find("Error: cannot read " + path + s.reason), std::string::npos)
                << logged;
            ASSERT_EQ(program.save(path), AppError::NoError);
            EXPECT_EQ(test::readBytes(path + ".unreadable"), before);
        }
    }
}

// A save knows from the program's own load whether the file it writes over
// read whole, as long as that very file still stands there; a file replaced
// or rewritten since (the hub rewrites these files) is read again.
TEST_F(SettingsLoaderTest, ASaveTrustsItsOwnLoadOnlyWhileTheSameFileStandsThere) {
    // ReplacedBy values remove the file and write another under the same name, while
    // DamagedInPlace overwrites the bytes of the existing one.
    enum class Change { None, ReplacedByDamaged, ReplacedByReadable, DamagedInPlace };
    struct Case {
        const char* what;
        // Chooses the file written before the load, and is also the result expected from that
        // load.
        bool loadedReadable;
        Change change;
        bool kept;
    };
    // In the last three cases the load's verdict is out of date when the save runs. A save that
    // relied on it would lose the damaged file in the third and fifth cases, and needlessly
    // replace the older kept file in the fourth.
    const Case cases[] = {
        {"read whole, unchanged", true, Change::None, false},
        {"unreadable, unchanged", false, Change::None, true},
        {"read whole, then replaced by a damaged file", true, Change::ReplacedByDamaged, true},
        {"unreadable, then replaced by a readable file", false, Change::ReplacedByReadable, false},
        {"read whole, then damaged in place at the same size", true, Change::DamagedInPlace, true},
    };
    const std::string path = settingsFile();
    const std::string kept = path + ".unreadable";
    const auto damage = [&] {
        std::filesystem::remove(path);
        test::writeBytes(path, "the user's settings, damaged");
    };
    std::filesystem::create_directories(shared());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::writeBytes(kept, "an older unreadable file");
        c.loadedReadable ? writeSettings("") : damage();
        ApplicationQ3Profile loaded;
        EXPECT_EQ(AppUtil::loadQ3Profile(path, loaded, "profile.xml") == AppError::NoError,
                  c.loadedReadable);
        switch (c.change) {
            case Change::None:
                break;
            case Change::ReplacedByDamaged:
                damage();
                break;
            case Change::ReplacedByReadable:
                std::filesystem::remove(path);
                writeSettings("");
                break;
            case Change::DamagedInPlace: {
                const auto size = std::filesystem::file_size(path);
                // Opening for both input and output does not truncate, so the bytes are
                // overwritten where they are and the size stays the same. The temporary stream
                // closes at the end of the statement, which flushes the bytes before the size
                // check.
                std::fstream(path, std::ios::in | std::ios::out | std::ios::binary)
                    << std::string(size, 'x');
                ASSERT_EQ(std::filesystem::file_size(path), size);
                break;
            }
        }
        // Read after the change, because what must be kept is the file standing there at the time
        // of the save, not the one that was loaded.
        const std::string before = test::readBytes(path);

        ASSERT_EQ(AppUtil::saveQ3Profile(path, ApplicationQ3Profile{}, "profile.xml"),
                  AppError::NoError);
        EXPECT_EQ(test::readBytes(kept), c.kept ? before : "an older unreadable file");
    }
}

// A settings file keeps its permissions through a save, whether the save
// knows the file from the program's own load or looks at it afresh.
TEST_F(SettingsLoaderTest, ASavedSettingsFileKeepsItsPermissions) {
    const std::string path = settingsFile();
    for (const bool loadedFirst : {true, false}) {
        // Two different modes are tried because a save that always set one fixed mode could match
        // only one of them. The trace prints them in decimal, so 0600 shows as 384 and 0640 as
        // 416.
        for (const mode_t mode : {0600U, 0640U}) {
            SCOPED_TRACE((loadedFirst ? "loaded first, mode " : "not loaded, mode ") +
                         std::to_string(mode));
            writeSettings("");
            // Set after the file is written and before the load, so that the load and the save
            // both meet the file with this mode.
            ASSERT_EQ(::chmod(path.c_str(), mode), 0);
            if (loadedFirst) {
                ApplicationQ3Profile loaded;
                ASSERT_EQ(AppUtil::loadQ3Profile(path, loaded, "profile.xml"), AppError::NoError);
            }
            ASSERT_EQ(AppUtil::saveQ3Profile(path, ApplicationQ3Profile{}, "profile.xml"),
                      AppError::NoError);
            struct stat info {};
            ASSERT_EQ(::stat(path.c_str(), &info), 0);
            // The mask drops the file type bits that stat also reports, leaving the permission,
            // set-id and sticky bits to compare.
            EXPECT_EQ(info.st_mode & 07777U, mode);
        }
    }
}
