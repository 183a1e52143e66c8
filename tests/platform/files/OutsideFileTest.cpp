/*
 * Checks that OutsideFile takes regular files up to a given size and refuses the rest without
 * blocking. The static read does everything in one call, while constructing an OutsideFile and
 * then calling readAll lets a test change the file in between. A refusal has to give the right
 * status and leave the output string empty. The same odd files are also opened as a ZipArchive,
 * which must report them as not accessible.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>

#include "platform/core/TempFolder.h"
#include "platform/files/OutsideFile.h"
#include "platform/files/ZipArchive.h"
#include "support/OddFile.h"

using kalvero::platform::OutsideFile;
using kalvero::platform::TempFolder;
using kalvero::platform::ZipArchive;
using kalvero::test::OddFile;
using kalvero::test::OddKind;
using OutsideStatus = OutsideFile::Status;

namespace {

// The limit is inclusive: 1000 bytes are read, 1001 are too large.
constexpr std::uint64_t kLimit = 1000;

struct Case {
    OddKind kind;
    OutsideStatus status;
};

// Reading happens on another thread, so a read that blocks fails the test
// instead of hanging it.
OutsideStatus readOnTheSide(const std::string& path, std::string& bytes) {
    // The async policy forces a new thread. A deferred read would not start until get(), and
    // wait_for would never report it ready.
    auto reading =
        std::async(std::launch::async, [&] { return OutsideFile::read(path, kLimit, bytes); });
    if (reading.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << path << " blocked the reader";
        // Leaving normally would hang, because the destructor of a future from std::async waits
        // for its thread. _Exit ends the process without running destructors.
        std::_Exit(1);
    }
    return reading.get();
}

}  // namespace

TEST(OutsideFile, EverythingButARegularFileOfBoundedSizeIsRefusedAtOnce) {
    TempFolder folder;
    const Case cases[] = {
        {OddKind::Fifo, OutsideStatus::NotRegular},
        {OddKind::Socket, OutsideStatus::NotRegular},
        {OddKind::CharacterDevice, OutsideStatus::NotRegular},
        {OddKind::Folder, OutsideStatus::NotRegular},
        {OddKind::Unreadable, OutsideStatus::Unreadable},
        {OddKind::Oversized, OutsideStatus::TooLarge},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(kalvero::test::nameOf(row.kind));
        // Sparse: too large for the reader's limit and for any archive.
        const OddFile odd(row.kind, folder.path() + "/f.bin", ZipArchive::kMaxArchiveSize + 1);
        // Starts with content so that the check for emptiness shows that a refusal clears it.
        std::string bytes = "old";
        // Read on this thread: the unreadable file is unreadable only here.
        EXPECT_EQ(OutsideFile::read(odd.path(), kLimit, bytes), row.status);
        EXPECT_TRUE(bytes.empty());
        ZipArchive archive(odd.path());
        EXPECT_EQ(archive.status(), ZipArchive::Status::NotAccessible);
        EXPECT_NE(archive.error().find(odd.path()), std::string::npos) << archive.error();
    }
}

TEST(OutsideFile, APipeIsNeverWaitedOn) {
    TempFolder folder;
    // A plain open of a pipe for reading waits until someone opens it for writing, and nobody does
    // here.
    const OddFile pipe(OddKind::Fifo, folder.path() + "/pic.png");
    std::string bytes;
    EXPECT_EQ(readOnTheSide(pipe.path(), bytes), OutsideStatus::NotRegular);
    // Nor through a link to it.
    std::filesystem::create_symlink(pipe.path(), folder.path() + "/link.png");
    EXPECT_EQ(readOnTheSide(folder.path() + "/link.png", bytes), OutsideStatus::NotRegular);
}

TEST(OutsideFile, RegularFilesUpToTheLimitAreReadWhole) {
    TempFolder folder;
    const std::string path = folder.path() + "/ok.bin";
    const std::string limit(kLimit, '\x5a');
    std::ofstream(path, std::ios::binary) << limit;
    std::string bytes;
    EXPECT_EQ(OutsideFile::read(path, kLimit, bytes), OutsideStatus::Ok);
    EXPECT_EQ(bytes, limit);
    std::ofstream(path, std::ios::binary | std::ios::app) << 'x';
    EXPECT_EQ(OutsideFile::read(path, kLimit, bytes), OutsideStatus::TooLarge);

    // Opening with trunc alone empties the file. An empty file is a good read of no bytes, not a
    // missing one.
    std::ofstream(path, std::ios::binary | std::ios::trunc);
    EXPECT_EQ(OutsideFile::read(path, kLimit, bytes), OutsideStatus::Ok);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(OutsideFile::read(folder.path() + "/none", kLimit, bytes), OutsideStatus::Missing);
    // A regular file used as a folder in the path counts as missing, just like a name that does
    // not exist.
    EXPECT_EQ(OutsideFile::read(path + "/below-a-file", kLimit, bytes), OutsideStatus::Missing);
    // The explicit length of 7 keeps the NUL byte and what follows it; without it the string would
    // end after "ok".
    EXPECT_EQ(OutsideFile::read(std::string("ok\0.bin", 7), kLimit, bytes), OutsideStatus::Missing);
}

TEST(OutsideFile, AFileThatGrowsPastTheLimitAfterOpeningIsRefused) {
    TempFolder folder;
    const std::string path = folder.path() + "/growing.bin";
    std::ofstream(path, std::ios::binary) << "small";
    OutsideFile file(path, kLimit);
    ASSERT_EQ(file.status(), OutsideStatus::Ok);
    // The file had 5 bytes when it was opened and has 1005 now, so the size seen at opening is not
    // enough: readAll must hold to the limit while it reads.
    std::ofstream(path, std::ios::binary | std::ios::app) << std::string(kLimit, 'g');
    std::string bytes;
    EXPECT_EQ(file.readAll(bytes), OutsideStatus::TooLarge);
    EXPECT_TRUE(bytes.empty());
}
