/*
 * Exercises ZipArchive on real files in a temporary folder and in both directions: archives it
 * writes are tested by the outside unzip program and read back, and one made by the outside zip
 * program is read through it. Opening sets a status telling whether the directory could be used;
 * read then returns a status of its own for one member and fills the caller's string. Two tests
 * change raw bytes of a written archive and open it again, which separates faults found at opening
 * from those found only when a member is inflated.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/core/TempFolder.h"
#include "platform/files/ZipArchive.h"
#include "support/OutsideProgram.h"

using kalvero::platform::TempFolder;
using kalvero::platform::ZipArchive;
using kalvero::test::runOutside;
using Status = ZipArchive::Status;

namespace {

// Binary mode keeps CRLF pairs and control bytes as they are on every platform. A file that cannot
// be opened gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed at the end of the statement, so the bytes are flushed before a
// test opens the file. An existing file is truncated, which lets tests write an altered archive
// over the original.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class ZipArchiveTest : public ::testing::Test {
  protected:
    std::string path(const std::string& name) const { return folder_.path() + "/" + name; }
    // GoogleTest builds a new fixture object for each test, so file names need to be unique only
    // within one test.
    TempFolder folder_;
};

}  // namespace

TEST_F(ZipArchiveTest, WrittenMembersReadBackAndPassUnzipTest) {
    // The explicit length is needed because the first byte is NUL: built from the bare literal,
    // the string would be empty.
    const std::string binary("\x00\x01\xff\r\n", 5);
    std::string error;
    ASSERT_TRUE(ZipArchive::write(path("a.zip"),
                                  {{"index.xml", "<x/>\r\n"}, {"Profile.xml", binary}}, error))
        << error;
    EXPECT_EQ(runOutside("unzip", {"-tq", QString::fromStdString(path("a.zip"))}), 0);

    ZipArchive archive(path("a.zip"));
    ASSERT_EQ(archive.status(), Status::Ok) << archive.error();
    EXPECT_EQ(archive.names(), (std::vector<std::string>{"index.xml", "Profile.xml"}));
    std::string bytes;
    EXPECT_EQ(archive.read("Profile.xml", false, bytes), Status::Ok);
    EXPECT_EQ(bytes, binary);
    // The string still holds the bytes of the read before, so the emptiness check shows that a
    // failed lookup clears it.
    EXPECT_EQ(archive.read("profile.xml", false, bytes), Status::NoMember);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(archive.read("profile.xml", true, bytes), Status::Ok);
    EXPECT_EQ(bytes, binary);
    // A lookup that ignores case returns the name as stored in the archive, not as asked for.
    EXPECT_EQ(archive.locate("PROFILE.XML", true), "Profile.xml");
    EXPECT_EQ(archive.locate("PROFILE.XML", false), std::nullopt);
}

// Members up to 8 KiB and larger ones go through different deflate streams:
// each size about the border compresses, passes the zip tool's test and
// reads back the same.
TEST_F(ZipArchiveTest, TextMembersAboutTheSmallStreamsBorderCompressAndReadBack) {
    std::string text;
    // Runs until the text has at least 20000 characters, since substr would silently cut the
    // largest member short. The changing code keeps the lines from being all alike.
    for (int line = 0; text.size() < 20000; ++line) {
        text += "    <Key><Code>" + std::to_string(line % 97) + "</Code></Key>\r\n";
    }
    std::vector<ZipArchive::Member> members;
    for (const std::size_t size : {100, 8191, 8192, 8193, 20000}) {
        members.push_back({std::to_string(size) + ".xml", text.substr(0, size)});
    }
    std::string error;
    ASSERT_TRUE(ZipArchive::write(path("t.zip"), members, error)) << error;
    EXPECT_EQ(runOutside("unzip", {"-tq", QString::fromStdString(path("t.zip"))}), 0);
    // The members add up to 44676 bytes, so an archive under 20000 bytes cannot have stored them
    // uncompressed.
    EXPECT_LT(std::filesystem::file_size(path("t.zip")), 20000U);
    ZipArchive archive(path("t.zip"));
    ASSERT_EQ(archive.status(), Status::Ok) << archive.error();
    for (const auto& member : members) {
        std::string bytes;
        EXPECT_EQ(archive.read(member.name, false, bytes), Status::Ok) << member.name;
        EXPECT_EQ(bytes, member.bytes) << member.name;
    }
}

// A small archive is read whole and a large one through its descriptor;
// both read back the same, and both tell which file was opened.
TEST_F(ZipArchiveTest, SmallAndLargeArchivesReadBackAlike) {
    // The fixed seed gives the same noise in each run, so a failure can be repeated.
    std::mt19937 generator(7);
    for (const std::size_t size : {std::size_t{1000}, std::size_t{300000}}) {
        SCOPED_TRACE(size);
        std::string noise(size, '\0');  // does not compress, so the archive is as large
        for (char& byte : noise) {
            byte = static_cast<char>(generator());
        }
        const std::string file = path(std::to_string(size) + ".zip");
        std::string error;
        ASSERT_TRUE(ZipArchive::write(file, {{"noise.bin", noise}, {"small.txt", "s"}}, error))
            << error;
        ZipArchive archive(file);
        ASSERT_EQ(archive.status(), Status::Ok) << archive.error();
        std::string bytes;
        EXPECT_EQ(archive.read("noise.bin", false, bytes), Status::Ok);
        EXPECT_EQ(bytes, noise);
        EXPECT_EQ(archive.read("small.txt", false, bytes), Status::Ok);
        EXPECT_EQ(bytes, "s");
        // Checked first, so that the comparison below is made with an identity that is present.
        ASSERT_TRUE(archive.identity());
        EXPECT_EQ(archive.identity(), kalvero::platform::FileIdentity::of(file));
    }
}

TEST_F(ZipArchiveTest, ArchiveMadeByTheZipToolReadsBack) {
    std::filesystem::create_directory(path("src"));
    writeFile(path("src/profile.xml"), "<CommonProfile>\r\n</CommonProfile>\r\n");
    writeFile(path("src/index.xml"), "<FileIndex/>");
    // The last argument is the folder in which zip runs. The member names are given relative to
    // it, so they are stored without a src/ prefix.
    ASSERT_EQ(
        runOutside("zip",
                   {"-q", QString::fromStdString(path("tool.zip")), "profile.xml", "index.xml"},
                   path("src")),
        0);
    ZipArchive archive(path("tool.zip"));
    ASSERT_EQ(archive.status(), Status::Ok);
    std::string bytes;
    EXPECT_EQ(archive.read("profile.xml", false, bytes), Status::Ok);
    EXPECT_EQ(bytes, readFile(path("src/profile.xml")));
}

TEST_F(ZipArchiveTest, UnusableFilesAreReported) {
    writeFile(path("junk.zip"), "this is not a zip archive at all");
    EXPECT_EQ(ZipArchive(path("missing.zip")).status(), Status::NoFile);
    ZipArchive junk(path("junk.zip"));
    // Opening never throws here: the failure stays in the object as a status and a text, and a
    // later read returns that same status.
    EXPECT_EQ(junk.status(), Status::NotArchive);
    EXPECT_FALSE(junk.error().empty());
    // Starts non-empty so that the check below can tell a cleared string from an untouched one.
    std::string bytes = "old";
    EXPECT_EQ(junk.read("x", false, bytes), Status::NotArchive);
    EXPECT_TRUE(bytes.empty());
}

TEST_F(ZipArchiveTest, DamagedMemberDataIsAFailureNotData) {
    const std::string text(4000, 'k');
    std::string error;
    ASSERT_TRUE(ZipArchive::write(path("d.zip"), {{"m.xml", text}}, error));
    std::string raw = readFile(path("d.zip"));
    // The deflated data follows the 30-byte local header and the 5-byte name.
    raw[30 + 5 + 3] ^= 0x55;
    writeFile(path("d.zip"), raw);
    ZipArchive archive(path("d.zip"));
    // Only the member's data was changed and the directory is intact, so opening succeeds and the
    // damage shows on read.
    ASSERT_EQ(archive.status(), Status::Ok);
    std::string bytes;
    EXPECT_EQ(archive.read("m.xml", false, bytes), Status::ReadFailed);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(archive.error(), "m.xml: Zlib error: data error");
}

// Rewrites a field of the only member's entry as both its local header and
// the central directory hold it (offsets from each entry's start).
void restate(std::string& raw, std::size_t local, std::size_t central, std::uint32_t value) {
    // Writes the value least significant byte first, as ZIP stores its numbers: 200 becomes C8 00
    // 00 00, and 0x12345678 becomes 78 56 34 12.
    const auto put = [&raw, value](std::size_t at) {
        for (int i = 0; i < 4; ++i) {
            raw[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
        }
    };
    // The central directory entry begins with this signature. The local header of the only member
    // starts the file, so its offset needs no base, while the central one is added to the position
    // found here.
    const std::size_t directory = raw.find("PK\x01\x02");
    // A failed assertion leaves only this helper, with the bytes still unchanged; the calling test
    // goes on.
    ASSERT_NE(directory, std::string::npos);
    put(local);
    put(directory + central);
}

// A member whose data holds more, or less, than the directory states, or
// does not match its stated CRC, is refused, and the error says which.
TEST_F(ZipArchiveTest, AMemberUnlikeItsDirectoryEntryIsRefusedSayingWhy) {
    struct Case {
        std::size_t local;
        std::size_t central;
        std::uint32_t value;
        const char* error;
    };
    const std::string text(1U << 20, 'k');  // deflates to about a kilobyte
    // Offsets 22 and 24 hold the uncompressed size in the local and central headers, 14 and 16 the
    // CRC. The data is 1048576 bytes long, so a stated 200 is too few and a stated 1048876 is 300
    // too many.
    const Case cases[] = {
        {22, 24, 200, "m.xml: holds more than its stated size"},
        {22, 24, (1U << 20) + 300, "m.xml: holds less than its stated size"},
        {14, 16, 0x12345678, "m.xml: CRC error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::string error;
        // The archive is written afresh for each case, so every case carries just its own false
        // field.
        ASSERT_TRUE(ZipArchive::write(path("s.zip"), {{"m.xml", text}}, error)) << error;
        std::string raw = readFile(path("s.zip"));
        restate(raw, c.local, c.central, c.value);
        writeFile(path("s.zip"), raw);
        ZipArchive archive(path("s.zip"));
        ASSERT_EQ(archive.status(), Status::Ok) << archive.error();
        std::string bytes;
        EXPECT_EQ(archive.read("m.xml", false, bytes), Status::ReadFailed);
        EXPECT_TRUE(bytes.empty());
        EXPECT_EQ(archive.error(), c.error);
    }
}

TEST_F(ZipArchiveTest, OversizedArchivesAreRefusedBeforeReading) {
    std::string error;
    std::vector<ZipArchive::Member> many;
    // The inclusive bound makes one member more than the limit. Removing the last one below gives
    // an archive exactly at the limit, which must open.
    for (std::uint64_t i = 0; i <= ZipArchive::kMaxMembers; ++i) {
        many.push_back({"m" + std::to_string(i), "x"});
    }
    ASSERT_TRUE(ZipArchive::write(path("many.zip"), many, error)) << error;
    // Writing has no such limit in this test; it is opening that refuses the count.
    EXPECT_EQ(ZipArchive(path("many.zip")).status(), Status::TooManyMembers);
    many.pop_back();
    ASSERT_TRUE(ZipArchive::write(path("limit.zip"), many, error)) << error;
    EXPECT_EQ(ZipArchive(path("limit.zip")).status(), Status::Ok);

    // One byte over the member limit. The refusal concerns that member alone: the archive opens
    // and its small neighbour still reads.
    ASSERT_TRUE(ZipArchive::write(
        path("big.zip"),
        {{"big", std::string(ZipArchive::kMaxMemberSize + 1, '\0')}, {"small", "s"}}, error));
    ZipArchive big(path("big.zip"));
    std::string bytes;
    EXPECT_EQ(big.read("big", false, bytes), Status::MemberTooLarge);
    EXPECT_EQ(big.read("small", false, bytes), Status::Ok);
}

TEST_F(ZipArchiveTest, WritingRefusesDuplicateAndEmptyMemberLists) {
    std::string error;
    EXPECT_FALSE(ZipArchive::write(path("e.zip"), {}, error));
    EXPECT_FALSE(ZipArchive::write(path("e.zip"), {{"a", "1"}, {"a", "2"}}, error));
    EXPECT_FALSE(error.empty());
    // Both refused calls used this path, so one check shows that neither left a file behind.
    EXPECT_FALSE(std::filesystem::exists(path("e.zip")));
}
