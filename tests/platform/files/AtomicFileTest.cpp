#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "platform/core/TempFolder.h"
#include "platform/files/AtomicFile.h"

using kalvero::platform::AtomicFile;
using kalvero::platform::TempFolder;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t entryCount(const std::string& folder) {
    std::size_t count = 0;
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
    EXPECT_EQ(readFile(path), "new content");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640U);
    EXPECT_EQ(entryCount(folder.path()), 1U);
}

TEST(AtomicFile, RefusesPathsThatNameNoFile) {
    TempFolder folder;
    std::string error;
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
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &limited);
    const bool written = AtomicFile::write(path, std::string(100000, 'n'), error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(entryCount(folder.path()), 1U);

    // A folder the user may not write to (root may write anywhere).
    if (::geteuid() != 0) {
        ::chmod(folder.path().c_str(), 0500);
        EXPECT_FALSE(AtomicFile::write(path, "new", error));
        ::chmod(folder.path().c_str(), 0700);
        EXPECT_EQ(readFile(path), old);
    }
}
