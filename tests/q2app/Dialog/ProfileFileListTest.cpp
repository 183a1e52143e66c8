/*
 * Writes real profiles into the private user and resource folders, builds the list from both, and
 * checks which names and paths come out and in what order. Files must be in place before the list
 * is built, and the connected keyboard's model decides which profiles belong in it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "q2app/Dialog/ProfileFileList.h"
#include "q2app/Dialog/Q2DialogTestSupport.h"
#include "q2app/XML/UserProfile.h"

namespace kalvero::q2::test {
namespace {

class ProfileFileListTest : public Q2DialogTest {
  protected:
    void SetUp() override {
        // The base set-up comes first: it records the definitions folder that connectKeyboard()
        // loads from.
        Q2DialogTest::SetUp();
        keyboard = connectKeyboard();
    }
    // The model is a parameter so that a file can hold one the keyboard lacks. A failed write ends
    // only this helper, and the test carries on.
    void profile(const std::string& path, const std::string& model) {
        ASSERT_EQ(UserProfile::Write(path, model, *keyboard, ""), AppError::NoError);
    }
    // Reads the user folder setting at every call, so a test may change it between two lists.
    ProfileFileList list() {
        return ProfileFileList::build(
            AppParam::userProfileFilePath, ProfileFileList::resourceFolder(), ".prf",
            [this](const std::string& path) {
                return UserProfile::contains(path, keyboard->profileExt());
            });
    }
    std::shared_ptr<KeyboardEntry> keyboard;
};

TEST_F(ProfileFileListTest, ResourceGroupFirstEachInScalarOrderOfComposedPaths) {
    const std::string model = keyboard->profileExt();
    for (const char* name : {"a.prf", "B.prf", "a b.prf", "p2.prf", "p10.prf",
                             // "é" decomposed sorts as the composed U+00E9, after "z"
                             "e\xCC\x81.prf", "z.prf"}) {
        profile(userFile(name), model);
    }
    profile(resourceFile("zz.prf"), model);
    profile(resourceFile("A.prf"), model);
    const ProfileFileList found = list();
    // Paths compare with their extension: "a b.prf" precedes "a.prf" because a space (0x20) sorts
    // below a dot (0x2E). Digits compare singly, so p10 precedes p2.
    EXPECT_EQ(found.fileNameList, (std::vector<std::string>{"A", "zz", "B", "a b", "a", "p10", "p2",
                                                            "z", "e\xCC\x81"}));
    EXPECT_EQ(found.filePathList.front(), resourceFile("A.prf"));
    EXPECT_EQ(found.filePathList.back(), userFile("e\xCC\x81.prf"));
}

TEST_F(ProfileFileListTest, LeavesOutOtherExtensionsModelsAndNonArchives) {
    const std::string model = keyboard->profileExt();
    // Holds the right model, so only the capitals in its extension keep it out.
    profile(userFile("upper.PRF"), model);
    profile(userFile("other.prf"), "OTHERMODEL");
    profile(userFile("mouse.mprf"), model);
    std::ofstream(userFile("text.prf")) << "not an archive";
    std::filesystem::create_directory(userFile("folder.prf"));
    profile(userFile("kept.prf"), model);
    EXPECT_EQ(list().fileNameList, (std::vector<std::string>{"kept"}));
}

TEST_F(ProfileFileListTest, UserProfileHidesResourceOnlyWhenItHoldsTheModel) {
    const std::string model = keyboard->profileExt();
    profile(resourceFile("X.prf"), model);
    profile(resourceFile("Y.prf"), model);
    profile(userFile("X.prf"), model);
    profile(userFile("Y.prf"), "OTHERMODEL");
    const ProfileFileList found = list();
    // Y precedes X because the resource group leads, whatever the names.
    EXPECT_EQ(found.filePathList,
              (std::vector<std::string>{resourceFile("Y.prf"), userFile("X.prf")}));
}

TEST_F(ProfileFileListTest, UnwritableOrEmptyUserFolderListsResourcesOnly) {
    const std::string model = keyboard->profileExt();
    profile(resourceFile("R.prf"), model);
    // Stays in the real user folder, so a list that ignored the changed setting would show U.
    profile(userFile("U.prf"), model);
    for (const std::string& folder : {std::string(), user.path() + "/missing/"}) {
        AppParam::userProfileFilePath = folder;
        EXPECT_EQ(list().fileNameList, (std::vector<std::string>{"R"})) << folder;
    }
}

}  // namespace
}  // namespace kalvero::q2::test
