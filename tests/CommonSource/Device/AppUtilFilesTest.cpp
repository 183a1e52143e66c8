/*
 * Checks the AppUtil helpers against real folders, a simulated HID backend and a claimed program
 * instance. Several of them work on state the whole process shares: the shared folder, the
 * resource folder named by the environment, and the current HID backend. Tests that replace a
 * backend or block a folder therefore undo it at their end, and file tests that can choose their
 * place use a TempFolder. Results are compared whole, so an extra file or a changed order fails
 * too.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "CommonSource/Device/AppUtilFiles.h"
#include "DefinitionFixtures.h"
#include "devsim/SimRig.h"
#include "platform/core/Folders.h"
#include "platform/core/TempFolder.h"
#include "platform/hid/HidBackend.h"
#include "platform/ipc/BundleIdentifier.h"
#include "platform/ipc/ProgramInstance.h"

namespace kalvero {
namespace {

namespace fs = std::filesystem;

// Sorted because a directory iterator gives no fixed order. Names that start with a dot are
// included, which the device info files need; a missing folder throws.
std::vector<std::string> names(const std::string& folder) {
    std::vector<std::string> list;
    for (const auto& e : fs::directory_iterator(folder)) {
        list.push_back(e.path().filename().string());
    }
    std::sort(list.begin(), list.end());
    return list;
}

// Read in binary so that line ends are compared byte for byte. A file that cannot be opened gives
// an empty text, the same as an empty file.
std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The location goes into the file name and the two texts into the file, joined by one line feed
// with none at the end. The folder holds one such file at a time, so a new location removes the
// old file.
TEST(DeviceInfoFile, OneFileOfTwoLinesReplacedOnRewrite) {
    const std::string folder = AppUtil::deviceInfoFolder();
    ASSERT_EQ(folder, *platform::Folders::sharedFolder() + "/.infoDevices/");

    AppUtil::createDeviceInfoFile(42, "KALVERO Q4", "HN-0042");
    EXPECT_EQ(names(folder), std::vector<std::string>{".deviceInfo_42"});
    EXPECT_EQ(contentOf(folder + ".deviceInfo_42"), "KALVERO Q4\nHN-0042");

    // Another location replaces it; a line feed in the name is kept.
    AppUtil::createDeviceInfoFile(4294967295U, "two\nlines", "HN");
    // The largest 32-bit location shows that the number is written unsigned, not as -1.
    EXPECT_EQ(names(folder), std::vector<std::string>{".deviceInfo_4294967295"});
    // A name with its own line feed makes three lines, so the number is what follows the last line
    // feed.
    EXPECT_EQ(contentOf(folder + ".deviceInfo_4294967295"), "two\nlines\nHN");

    AppUtil::removeDeviceInfoFile();
    EXPECT_FALSE(fs::exists(folder));
    AppUtil::removeDeviceInfoFile();  // nothing there: nothing to do
}

TEST(DeviceInfoFile, AFolderThatCannotBeMadeIsLogged) {
    // A file where the folder should be.
    const std::string shared = *platform::Folders::sharedFolder();
    // The parent must exist, or the blocking file could not be created on a fresh machine.
    fs::create_directories(fs::path(shared).parent_path());
    // Everything in the shared folder goes, since a file can take its name only once the folder is
    // gone.
    fs::remove_all(shared);
    // The unnamed stream closes at the end of the statement, so the file is in place before the
    // helper runs.
    std::ofstream(shared) << "in the way";
    testing::internal::CaptureStdout();
    AppUtil::createDeviceInfoFile(42, "name", "number");
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find(" Error: Device lock file create"), std::string::npos) << log;
    // Left behind, the file would block later uses of the shared folder.
    fs::remove(shared);
}

// Listing returns full paths, folders included, and adds the missing "/" itself; a folder that
// does not exist gives an empty list.
TEST(FileHelpers, ListTemporaryNamesProbeAndDelete) {
    platform::TempFolder temp;
    const std::string folder = temp.path() + "/files";
    fs::create_directories(folder + "/sub");
    std::ofstream(folder + "/a.prf") << "x";
    std::vector<std::string> listed = AppUtil::getFiles(folder);  // no final "/"
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{folder + "/a.prf", folder + "/sub"}));
    EXPECT_TRUE(AppUtil::getFiles(folder + "/missing").empty());

    const std::string name = AppUtil::getTempFilePath(folder + "/");
    // The name has the form of a random (version 4) UUID: the third group starts with 4 and the
    // fourth with 8, 9, A or B.
    EXPECT_TRUE(std::regex_match(
        name,
        std::regex(folder +
                   "/[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\.tmp")))
        << name;
    // The helper hands out a name and creates nothing; making the file is up to the caller.
    EXPECT_FALSE(fs::exists(name));
    EXPECT_NE(name, AppUtil::getTempFilePath(folder + "/"));

    EXPECT_TRUE(AppUtil::isEnableFoldrWrite(folder + "/"));
    EXPECT_EQ(AppUtil::getFiles(folder).size(), 2u);  // the probe is gone again
    EXPECT_FALSE(AppUtil::isEnableFoldrWrite(folder + "/missing/"));
    EXPECT_FALSE(fs::exists(folder + "/missing"));
    if (::geteuid() != 0) {  // the superuser writes anywhere
        fs::permissions(folder + "/sub", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(AppUtil::isEnableFoldrWrite(folder + "/sub/"));
        // Write permission is given back at once, so nothing after this meets a read-only folder.
        fs::permissions(folder + "/sub", fs::perms::owner_all);
    }

    EXPECT_EQ(AppUtil::fileDelete(folder + "/a.prf"), AppError::NoError);
    // The file is already gone, and a missing file is an error here, unlike in
    // removeDeviceInfoFile.
    EXPECT_EQ(AppUtil::fileDelete(folder + "/a.prf"), AppError::BadParam);
}

// Archives come grouped as .q3k, .key, .mou and sorted by name within a group, capitals first, so
// "Z.q3k" precedes "b.q3k". Extensions match by case, which leaves out "c.KEY" along with "a.txt".
TEST(FileHelpers, DefinitionArchivesAmongTheResourcesByKind) {
    platform::TempFolder temp;
    test::FixtureResources resources(temp.path() + "/resources");
    for (const char* name : {"b.mou", "a.key", "Z.q3k", "b.q3k", "a.mou", "a.txt", "c.KEY"}) {
        std::ofstream(resources.profile(name)) << "x";
    }
    std::vector<std::string> expected;
    for (const char* name : {"Z.q3k", "b.q3k", "a.key", "a.mou", "b.mou"}) {
        expected.push_back(resources.profile(name));
    }
    EXPECT_EQ(AppUtil::getApplicationProfilePaths(), expected);
}

TEST(PresenceCheck, FindsADeviceByLocationOnEitherVendorPage) {
    devsim::test::SimRig sim(
        {"keyboard-q3 Q4HA1E1102 0x3A5B7C01 bluetooth 01.05", "mouse KM1A 0x01300000 usb 01.10"});
    // The presence check takes no backend argument, so the simulated one has to be made current
    // first.
    platform::HidBackend::setCurrent(sim.backend);
    EXPECT_TRUE(AppUtil::isRerirezedDevice(0x3A5B7C01));  // page 0xFF01 only
    EXPECT_TRUE(AppUtil::isRerirezedDevice(0x01300000));  // page 0xFF00
    EXPECT_FALSE(AppUtil::isRerirezedDevice(0x01100000));
    // Taken out while the rig still exists, so later tests do not look for devices in it.
    platform::HidBackend::setCurrent(nullptr);
}

TEST(RunningHub, ToldByTheHubsInstance) {
    EXPECT_FALSE(AppUtil::checkRerirezAlreadyRunning());
    platform::ProgramInstance hub(platform::BundleIdentifier::kVoziduv);
    // A claim made by this same process counts as a running hub.
    ASSERT_EQ(hub.claim(), platform::ProgramInstance::Claim::First);
    EXPECT_TRUE(AppUtil::checkRerirezAlreadyRunning());
}

}  // namespace
}  // namespace kalvero
