/*
 * Checks that AtomicFile::write either replaces a file completely or leaves the earlier content in
 * place, with no temporary file of its own left beside it. Each test works in a fresh temporary
 * folder, reads the target back and counts the folder's entries, so a leftover shows as one entry
 * too many. Failures are provoked with bad paths, a file size limit, folder permissions and
 * writers killed by a signal. A lock on a temporary file tells a live writer's file from a dead
 * one's.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/core/TempFolder.h"
#include "platform/files/AtomicFile.h"
#include "support/FileSizeLimit.h"

using kalvero::platform::AtomicFile;
using kalvero::platform::TempFolder;

namespace {

// Reads in binary mode so that bytes compare exactly. A file that cannot be opened reads as an
// empty string, which is why the tests compare with content that is not empty.
std::string fileContents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t entryCount(const std::string& folder) {
    std::size_t count = 0;
    // The iterator skips "." and ".." but does list other names that start with a dot, so hidden
    // temporary files are counted.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

}  // namespace

TEST(AtomicFile, ReplacesContentAndKeepsPermissions) {
    TempFolder folder;
    const std::string path = folder.path() + "/Common.ini";
    std::ofstream(path) << "old";
    ::chmod(path.c_str(), 0640);
    std::string error;
    ASSERT_TRUE(AtomicFile::write(path, "new content", error)) << error;
    EXPECT_EQ(fileContents(path), "new content");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask removes the file type, which st_mode holds as well, and keeps the permission and
    // set-ID bits.
    EXPECT_EQ(info.st_mode & 07777, 0640U);
    EXPECT_EQ(entryCount(folder.path()), 1U);
}

TEST(AtomicFile, RefusesPathsThatNameNoFile) {
    TempFolder folder;
    std::string error;
    // None of these ends in a usable file name. The entry count below shows that the refusals
    // created nothing.
    for (const std::string& path :
         {folder.path() + "/", folder.path() + "/.", folder.path() + "/..", std::string()}) {
        EXPECT_FALSE(AtomicFile::write(path, "x", error)) << path;
    }
    EXPECT_FALSE(AtomicFile::write(folder.path() + "/no/such/folder/file", "x", error));
    EXPECT_EQ(entryCount(folder.path()), 0U);
}

TEST(AtomicFile, FailedWriteLeavesTheOldFileIntact) {
    TempFolder folder;
    const std::string path = folder.path() + "/Application.KVSW.ini";
    const std::string old(1000, 'o');
    std::ofstream(path) << old;
    std::string error;

    // A write that runs out of space half-way (a file size limit stands in for a full disk).
    const bool written = [&] {
        // The write can begin but cannot finish, as 100000 bytes exceed the 4096 allowed. The
        // lambda ends the limit's lifetime before the checks and the later writes.
        const kalvero::test::FileSizeLimit limit(4096);
        return AtomicFile::write(path, std::string(100000, 'n'), error);
    }();
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(fileContents(path), old);
    EXPECT_EQ(entryCount(folder.path()), 1U);

    // A folder the user may not write to (root may write anywhere).
    if (::geteuid() != 0) {
        ::chmod(folder.path().c_str(), 0500);
        // The old file itself stays writable, so a write made directly into it would succeed and
        // be noticed here. The folder's mode is put back afterwards so that its content can be
        // removed.
        EXPECT_FALSE(AtomicFile::write(path, "new", error));
        ::chmod(folder.path().c_str(), 0700);
        EXPECT_EQ(fileContents(path), old);
    }
}

TEST(AtomicFile, SavesNamesUpToTheLongestTheFolderTakes) {
    TempFolder folder;
    std::string error;
    // 255 bytes, the last character a three-byte one, and 242 bytes.
    for (const std::string& name :
         {std::string(252, 'n') + "\xE3\x81\x82", std::string(242, 'p')}) {
        // A temporary name of a dot, the target's name, ".tmp-" and eight characters is 14 bytes
        // longer than the target's. With 242 bytes that makes 256, one more than the usual limit
        // of 255, so both names need a shorter temporary one.
        const std::string path = folder.path() + "/" + name;
        ASSERT_TRUE(AtomicFile::write(path, "whole", error)) << name.size() << ": " << error;
        EXPECT_EQ(fileContents(path), "whole");
    }
    EXPECT_EQ(entryCount(folder.path()), 2U);
}

// What a writer learns of a folder it keeps for the next save there; the
// folder removed and made again in between still saves, long names too.
TEST(AtomicFile, AFolderRemovedAndMadeAgainBetweenSavesStillSaves) {
    TempFolder parent;
    const std::string folder = parent.path() + "/settings";
    // The second name is too long for the usual temporary name: 250 + 14 is 264 bytes.
    const std::string names[] = {"Application.KVSW.ini", std::string(250, 'n')};
    std::string error;
    // The second round meets a new folder under the same path, so nothing tied to the removed one
    // may be relied on. The round number in the content tells the two saves apart.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(std::filesystem::create_directory(folder));
        for (const std::string& name : names) {
            const std::string path = folder + "/" + name;
            ASSERT_TRUE(AtomicFile::write(path, "round " + std::to_string(round), error)) << error;
            EXPECT_EQ(fileContents(path), "round " + std::to_string(round));
        }
        EXPECT_EQ(entryCount(folder), 2U);
        std::filesystem::remove_all(folder);
    }
}

TEST(AtomicFile, RefusesANameWithANulByte) {
    TempFolder folder;
    std::string error;
    // The path is built with its length, so it keeps the NUL byte. A system call would stop there
    // and write a file named "a", which the entry count would reveal.
    EXPECT_FALSE(AtomicFile::write(folder.path() + "/a" + std::string(1, '\0') + "b", "x", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(entryCount(folder.path()), 0U);
}

TEST(AtomicFile, RemovesWhatADeadWriterLeftButNotALiveWritersFile) {
    TempFolder folder;
    const std::string path = folder.path() + "/profile.prf";
    const std::string dead = folder.path() + "/.profile.prf.tmp-abcd1234";
    const std::string live = folder.path() + "/.profile.prf.tmp-live0000";
    const std::string other = folder.path() + "/.other.prf.tmp-abcd1234";
    for (const std::string& leftover : {dead, live, other}) {
        std::ofstream(leftover) << "half";
    }
    const int liveWriter = ::open(live.c_str(), O_RDWR | O_CLOEXEC);
    // flock belongs to this one opening of the file, so a second opening meets the lock even
    // within the same process. It has to be held until the write below has returned.
    ASSERT_EQ(::flock(liveWriter, LOCK_EX), 0);
    std::string error;
    ASSERT_TRUE(AtomicFile::write(path, "new", error)) << error;
    ::close(liveWriter);
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_TRUE(std::filesystem::exists(live));
    EXPECT_TRUE(std::filesystem::exists(other));  // another target's files are not ours to judge
    EXPECT_EQ(fileContents(path), "new");
}

TEST(AtomicFile, WritersKilledMidWriteLeaveNothingBehind) {
    TempFolder folder;
    const std::string path = folder.path() + "/Application.KVSW.ini";
    const std::string content(256 * 1024, 'k');
    std::string error;
    for (int kill = 0; kill < 20; ++kill) {
        // The child sends a byte through this pipe after its first complete write, so the target
        // exists in full before the kill.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::string childError;
            // The loop has no exit; the signal ends the child. Only the first pass sends a byte,
            // so the pipe cannot fill up and block the writer.
            for (bool told = false;; told = true) {
                AtomicFile::write(path, content, childError);
                if (!told) {
                    [[maybe_unused]] const auto sent = ::write(ready[1], "r", 1);
                }
            }
        }
        char signal = 0;
        ASSERT_EQ(::read(ready[0], &signal, 1), 1);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(ready[0]);
        ::close(ready[1]);
        // Wherever the kill struck, the target must hold all 256 KiB, from the first write or a
        // later one.
        EXPECT_EQ(fileContents(path), content);
    }
    // The kernel drops a killed writer's locks, so this last write can clear what the twenty
    // children left.
    ASSERT_TRUE(AtomicFile::write(path, "last", error)) << error;
    EXPECT_EQ(fileContents(path), "last");
    EXPECT_EQ(entryCount(folder.path()), 1U);
}
