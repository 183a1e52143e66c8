/*
 * Runs the program's start-up steps in the test's own process, with no window and no child
 * process, and checks what they leave behind. A test first lays out the state an earlier run could
 * have left, as files in the shared and documents folders or values in AppParam, then calls run()
 * on a ProgramStartup. The outcome is read from its return value and err, from AppParam and from
 * the folders. AppParam and the folders outlive a single test, so the fixture clears them before
 * the next one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CommonSource/Device/DefinitionFixtures.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/XML/AppUtilProfile.h"
#include "CommonSource/XML/ApplicationQ3Profile.h"
#include "CommonSource/XML/CommonProfileFile.h"
#include "platform/core/Folders.h"
#include "platform/core/TempFolder.h"
#include "q3app/ProgramStartup.h"

namespace kalvero::q3 {
namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, because an ofstream does not create them and would fail
// without a word.
void touch(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "x";
}

class ProgramStartupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AppParam::resetForTesting();
        fs::remove_all(*platform::Folders::sharedFolder());
        // Holds both the new default profile folder and the old Q3 one, so no profile from an
        // earlier test can be found or moved.
        fs::remove_all(platform::Folders::documents() + "/Danovik");
    }
    ProgramStartup startup;
};

// The first entry alone counts: {"zh-Hans", "ja"} gives English although Japanese comes second,
// and "ja-JP" counts as Japanese despite its region.
TEST_F(ProgramStartupTest, FirstPreferredLanguageDecides) {
    struct Case {
        std::vector<std::string> preferred;
        std::optional<AppLanguage> language;
    };
    const std::vector<Case> cases = {
        {{"ja"}, AppLanguage::Japanese},
        {{"ja-JP", "en"}, AppLanguage::Japanese},
        {{"en-US"}, AppLanguage::English},
        {{"zh-Hans", "ja"}, AppLanguage::English},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppUtil::languageOf(c.preferred), c.language)
            << (c.preferred.empty() ? "(empty)" : c.preferred.front());
    }
    // An empty list leaves the initial Japanese.
    startup.preferredLanguages = {};
    ASSERT_TRUE(startup.run());
    EXPECT_EQ(AppParam::appLanguage, AppLanguage::Japanese);
}

TEST_F(ProgramStartupTest, ProfileFolderIsRedirectedOnlyFromTheOldFoldersWithTheSlash) {
    const std::string documents = platform::Folders::documents();
    const std::string newDefault = documents + "/Danovik/KALVERO_Software/Profile/";
    const std::string oldQ3 = documents + "/Danovik/KALVERO_Q3_Software/Profile";
    struct Case {
        bool settingsFile;
        std::string stored;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {false, "/somewhere/else/", newDefault},
        {true, oldQ3 + "/", newDefault},
        // Only the exact old folders move (the settings file always keeps the "/").
        {true, oldQ3 + "/Sub/", oldQ3 + "/Sub/"},
        {true, *platform::Folders::sharedFolder() + "/Profile/", newDefault},
        {true, "/somewhere/else/", "/somewhere/else/"},
    };
    for (const Case& c : cases) {
        // SetUp runs once for the whole table, so each row clears the state itself; a settings
        // file left by another row would otherwise supply the path.
        AppParam::resetForTesting();
        fs::remove_all(*platform::Folders::sharedFolder());
        // Set before save(), which writes the settings from AppParam. In the row without a file
        // the path exists in memory only, and run() replaces it with the default.
        AppParam::userProfileFilePath = c.stored;
        if (c.settingsFile) {
            ASSERT_EQ(ApplicationQ3Profile().save(), AppError::NoError);
        }
        ProgramStartup run;
        ASSERT_TRUE(run.run());
        EXPECT_EQ(AppParam::userProfileFilePath, c.expected) << c.stored;
        EXPECT_TRUE(fs::is_directory(newDefault));
    }
}

TEST_F(ProgramStartupTest, ProfilesMoveFromTheOldestFolderUnlessTheNameExists) {
    const std::string oldest = *platform::Folders::sharedFolder() + "/Profile/";
    const std::string newDefault =
        platform::Folders::documents() + "/Danovik/KALVERO_Software/Profile/";
    // One name for each outcome: A.prf moves, B.prf stays because the target has that name, and
    // A.PRF and notes.txt stay because their endings are not exactly .prf.
    for (const char* name : {"A.prf", "B.prf", "A.PRF", "notes.txt"}) {
        touch(oldest + name);
    }
    touch(newDefault + "B.prf");
    ASSERT_TRUE(startup.run());
    EXPECT_TRUE(fs::exists(newDefault + "A.prf"));
    EXPECT_FALSE(fs::exists(oldest + "A.prf"));
    EXPECT_TRUE(fs::exists(oldest + "B.prf"));
    EXPECT_TRUE(fs::exists(oldest + "A.PRF"));
    EXPECT_TRUE(fs::exists(oldest + "notes.txt"));
    EXPECT_FALSE(fs::exists(newDefault + "notes.txt"));
    // A profile left behind because its name is taken does not count as an error.
    EXPECT_EQ(startup.err, AppError::NoError);
}

TEST_F(ProgramStartupTest, CommonSettingsLanguageWinsOverTheSystems) {
    const std::string shared = *platform::Folders::sharedFolder();
    // SetUp removed this folder, and the settings file is saved before run() is called.
    fs::create_directories(shared);
    CommonProfileFile common;
    common.language = AppLanguage::English;
    ASSERT_EQ(AppUtil::saveProfile(shared + "/Common.ini", common, "profile.xml"),
              AppError::NoError);
    // Japanese is also the initial value, so English can come only from the settings file.
    startup.preferredLanguages = {"ja-JP"};
    ASSERT_TRUE(startup.run());
    EXPECT_EQ(AppParam::appLanguage, AppLanguage::English);
}

TEST_F(ProgramStartupTest, WithoutTheDefaultsFileTheProgramEnds) {
    // Declared before the resources that point into it, so it is destroyed after them.
    platform::TempFolder temp;
    test::FixtureResources resources(temp.path() + "/empty");
    EXPECT_FALSE(startup.run());
    EXPECT_NE(startup.err, AppError::NoError);
}

}  // namespace
}  // namespace kalvero::q3
