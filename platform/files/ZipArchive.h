#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/FileIdentity.h"

namespace kalvero::platform {

// A zip archive read in process (libzip). Archives come from users, so the
// file is opened as an OutsideFile, and an archive larger than any profile or
// definition archive comes near, with too many members, or with a member too
// large to hold in memory, is refused before anything is read. Member bytes
// are carried in std::string.
class ZipArchive {
  public:
    static constexpr std::uint64_t kMaxArchiveSize = 64U * 1024U * 1024U;
    static constexpr std::uint64_t kMaxMemberSize = 16U * 1024U * 1024U;
    static constexpr std::uint64_t kMaxMembers = 1000;

    enum class Status {
        Ok,
        NoFile,          // nothing at the path
        NotAccessible,   // not a regular file, unreadable, or larger than kMaxArchiveSize
        NotArchive,      // not a zip archive
        TooManyMembers,  // more than kMaxMembers
        NoMember,        // no member of that name
        MemberTooLarge,  // larger than kMaxMemberSize
        ReadFailed,      // the member's data is damaged
    };

    struct Member {
        std::string name;
        std::string bytes;
    };

    // Opens the archive at `path` for reading; status() tells whether it worked.
    explicit ZipArchive(const std::string& path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    Status status() const { return status_; }
    // What went wrong, for the log; empty when nothing did.
    const std::string& error() const { return error_; }
    // The regular file opened, as it was when it was opened; none when none
    // was (the archive may still be damaged).
    const std::optional<FileIdentity>& identity() const { return identity_; }

    // Member names in archive order.
    std::vector<std::string> names() const;
    // The stored name of the member `name`, with or without regard to letter case.
    std::optional<std::string> locate(std::string_view name, bool ignoreCase) const;
    // Reads the member `name` into `bytes`; on failure `bytes` is left empty.
    Status read(std::string_view name, bool ignoreCase, std::string& bytes);

    // Writes a new archive holding exactly `members` (deflated, at the root)
    // to `path`, replacing any file there only once the new one is complete
    // (AtomicFile, which takes `replaced`).
    static bool write(const std::string& path, const std::vector<Member>& members,
                      std::string& error,
                      const std::optional<FileIdentity>& replaced = std::nullopt);

  private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
    std::optional<FileIdentity> identity_;
    Status status_ = Status::Ok;
    std::string error_;
};

}  // namespace kalvero::platform
