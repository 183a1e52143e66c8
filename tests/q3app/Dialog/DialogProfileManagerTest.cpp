/*
 * Drives the profile manager dialog against real files in a profiles folder under HOME, which is
 * made afresh for each test and removed afterwards. A simulated keyboard is set as the current
 * device, and its type decides which profiles belong in the list. The tests set fields and rows,
 * call the dialog's push handlers directly, then check the folder, the list and the texts gathered
 * in messages. Because messages keeps growing, a test clears it before a further step whose
 * messages it compares whole.
 */
#include <QTest>
#include <filesystem>
#include <fstream>

#include "CommonSource/Controls/ZTButton.h"
#include "CommonSource/Controls/ZTTextField.h"
#include "CommonSource/Device/SimKeyboard.h"
#include "CommonSource/Device/UserProfile.h"
#include "CommonSource/XML/ProfileTestSupport.h"
#include "CommonSource/XML/ProfileText.h"
#include "q3app/Dialog/DialogProfileManager.h"
#include "q3app/Dialog/DialogTestSupport.h"
#include "support/LogWatch.h"

namespace kalvero::test {
namespace {

namespace fs = std::filesystem;

class DialogProfileManagerTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        folder = fs::path(std::getenv("HOME")) / "profiles";
        fs::remove_all(folder);
        fs::create_directories(folder);
        AppParam::userProfileFilePath = folder.string() + "/";
        // The default export name depends on both of these: with a profile path and the model
        // number Q4HA1E1102 it starts with Q4HA, and with the path empty it falls back to Q3KB.
        sim.keyboard->profilePath = "loaded";
        sim.keyboard->setModelNumber(std::string("Q4HA1E1102"));
        AppParam::setDevice(sim.keyboard);
        type = sim.keyboard->profileExt();
    }
    void TearDown() override {
        // The device is a global that would otherwise still refer to this fixture's keyboard after
        // the fixture is destroyed.
        AppParam::setDevice(nullptr);
        fs::remove_all(folder);
        DialogTest::TearDown();
    }
    // Writes a profile file of the keyboard's own type unless another is given. A failed ASSERT
    // leaves only this helper, so the calling test still goes on.
    void profile(const std::string& name, const std::string& ofType = "") {
        ASSERT_EQ(UserProfile::Write((folder / name).string(), ofType.empty() ? type : ofType,
                                     *sim.keyboard, ""),
                  AppError::NoError);
    }
    static void exportAs(DialogProfileManager& dialog, const std::string& name) {
        dialog.exportName->setStringValue(QString::fromStdString(name));
        dialog.pushExport();
    }

    SimKeyboard sim{"Q4HA1E1102"};
    fs::path folder;
    std::string type;
};

TEST_F(DialogProfileManagerTest, ListsTheKeyboardsProfilesInCodePointOrder) {
    // Order follows the file names with their extension: a space sorts before a dot, so "a b.prf"
    // precedes "a.prf", although the bare name "a" would sort before "a b". x.PRF is left out
    // because the extension is matched with its case.
    for (const char* name : {"b.prf", "A.prf", "a b.prf", "a.prf", "x.PRF"}) {
        profile(name);
    }
    profile("other.prf", "another-type");
    fs::create_directories(folder / "y.prf");
    std::ofstream(folder / "junk.prf") << "not an archive";
    DialogProfileManager dialog;
    EXPECT_EQ(dialog.fileNameList(), (std::vector<std::string>{"A", "a b", "a", "b"}));
    EXPECT_FALSE(dialog.importButton->isEnabled());
    dialog.selectRow(2);
    EXPECT_EQ(dialog.exportName->text(), QString("a"));
    EXPECT_TRUE(dialog.importButton->isEnabled());
    EXPECT_TRUE(dialog.deleteButton->isEnabled());
}

// A profile whose index names this keyboard's member, which the archive does
// not hold under that name, stays off the list, and the log says why; one
// of another keyboard's type stays off it without a word.
TEST_F(DialogProfileManagerTest, AProfileMissingTheMemberItsIndexListsIsLoggedAndLeftOut) {
    const std::string member = UserProfile::memberName(type);
    const std::string document = "<UserProfile></UserProfile>\r\n";
    // The index carries the sign computed from the document itself, so what is left to fail is
    // finding the member.
    const std::string index = indexOf({{member, ProfileText::signOf(document)}});
    struct Case {
        const char* file;
        std::vector<platform::ZipArchive::Member> members;
    };
    const Case cases[] = {
        {"Missing.prf", {{"index.xml", index}}},
        {"Escaping.prf", {{"../" + member, document}, {"index.xml", index}}},
    };
    profile("Whole.prf");
    profile("Other.prf", "another-type");
    for (const Case& c : cases) {
        writeArchive((folder / c.file).string(), c.members);
    }
    std::string logged;
    {
        LogWatch log;
        DialogProfileManager dialog;
        EXPECT_EQ(dialog.fileNameList(), std::vector<std::string>{"Whole"});
        logged = log.upToNow();
    }
    for (const Case& c : cases) {
        EXPECT_NE(logged.find("Error: cannot read " + (folder / c.file).string() + ": " + member +
                              ": no such member"),
                  std::string::npos)
            << c.file << "\n"
            << logged;
    }
    EXPECT_EQ(logged.find("Other.prf"), std::string::npos) << logged;
}

TEST_F(DialogProfileManagerTest, DefaultNamesCountOnPastEveryTakenFile) {
    profile("Q4HA0000.prf");
    profile("Q4HA0001.prf");
    DialogProfileManager dialog;
    EXPECT_EQ(dialog.exportName->text(), QString("Q4HA0002"));
    // A file of another type, which the list leaves out, still takes its name. The folder is
    // looked at when the name is asked for, since the dialog was built before this file existed.
    profile("Q4HA0002.prf", "another-type");
    EXPECT_EQ(dialog.CreateNextFileName(), "Q4HA0003");
    sim.keyboard->profilePath.clear();
    EXPECT_EQ(dialog.CreateNextFileName(), "Q3KB0000");
    sim.keyboard->profilePath = "loaded";
    sim.keyboard->setModelNumber(std::string("Q4"));
    EXPECT_EQ(dialog.CreateNextFileName(), "Q3KB0000");
}

TEST_F(DialogProfileManagerTest, ExportTrimsRefusesBadNamesAndAsksBeforeReplacing) {
    DialogProfileManager dialog;
    exportAs(dialog, "  Mine  ");
    EXPECT_TRUE(fs::exists(folder / "Mine.prf"));
    EXPECT_EQ(dialog.fileNameList(), std::vector<std::string>{"Mine"});
    // The three are refused for a colon, a step to the parent folder, and a name that is empty
    // once trimmed.
    for (const char* bad : {"a:b", "../escape", "   "}) {
        messages.clear();
        exportAs(dialog, bad);
        EXPECT_EQ(messages, std::vector<std::string>{"ProfilemngrFailedToSaveTheProfile"}) << bad;
    }
    EXPECT_FALSE(fs::exists(folder.parent_path() / "escape.prf"));

    messages.clear();
    exportAs(dialog, "Mine");
    EXPECT_EQ(messages, std::vector<std::string>{"ProfilemngrTheProfileReplaceIt"});

    // Another type's file gains this type's member without a question.
    profile("Shared.prf", "another-type");
    messages.clear();
    exportAs(dialog, "Shared");
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(UserProfile::contains((folder / "Shared.prf").string(), type));
    EXPECT_TRUE(UserProfile::contains((folder / "Shared.prf").string(), "another-type"));
}

TEST_F(DialogProfileManagerTest, ALongFolderNameRefusesExports) {
    // 216 characters still fit in one file name on common file systems, so the folder itself can
    // be made; the export then fails with another message than a bad name gets.
    const fs::path longFolder = folder / std::string(216, 'f');
    fs::create_directories(longFolder);
    AppParam::userProfileFilePath = longFolder.string() + "/";
    DialogProfileManager dialog;
    exportAs(dialog, "Name");
    EXPECT_EQ(messages, std::vector<std::string>{"FailedToSaveProfile"});
}

TEST_F(DialogProfileManagerTest, ImportPutsTheProfileOnTheKeyboard) {
    profile("Saved.prf");
    DialogProfileManager dialog;
    bool refreshed = false;
    dialog.initControlPanel = [&] { refreshed = true; };
    dialog.selectRow(0);
    sim.clearLog();
    dialog.pushImport();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(refreshed);
    EXPECT_TRUE(AppParam::keyboardSettingsChanged);

    // A file damaged since it was listed is refused, and nothing is refreshed.
    fs::remove(folder / "Saved.prf");
    std::ofstream(folder / "Saved.prf") << "damaged since";
    refreshed = false;
    dialog.pushImport();
    EXPECT_EQ(messages, std::vector<std::string>{"ProfilemngrFailedToLoadTheProfile"});
    EXPECT_FALSE(refreshed);
}

TEST_F(DialogProfileManagerTest, DeleteAsksWithTheNameAndRemovesOnlyFiles) {
    profile("Old.prf");
    profile("Keep.prf");
    DialogProfileManager dialog;
    dialog.selectRow(1);  // Old
    dialog.pushDelete();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Old"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "Old.prf"));
    EXPECT_EQ(dialog.fileNameList(), std::vector<std::string>{"Keep"});

    // Something else now stands where the listed file was.
    dialog.selectRow(0);
    fs::remove(folder / "Keep.prf");
    fs::create_directories(folder / "Keep.prf");
    messages.clear();
    dialog.pushDelete();
    // Only the last message is compared, so a question asked before it does not matter.
    EXPECT_EQ(messages.back(), "FailedToAccessFile");
    EXPECT_TRUE(fs::is_directory(folder / "Keep.prf"));
}

}  // namespace
}  // namespace kalvero::test
