#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/files/FileDescriptor.h"
#include "platform/files/FileIdentity.h"

namespace kalvero::platform {

// A file the program reads but did not write: one the user chose, or one
// lying in a folder the user controls. Such a path may name a named pipe,
// whose opening waits for a writer, a device that never ends, a socket or a
// folder, or a file of gigabytes. The file is opened without waiting, and
// taken only when the opened descriptor is a regular file no larger than the
// limit of its kind; device nodes are never opened at all.
class OutsideFile {
  public:
    enum class Status {
        Ok,
        Missing,     // nothing at the path
        NotRegular,  // a folder, named pipe, socket or device node
        Unreadable,  // it is there, but cannot be opened for reading
        TooLarge,    // larger than the limit the caller set
        ReadFailed,  // opened, but reading it failed
    };

    // Opens `path` for reading; status() tells whether it is a regular file
    // of at most `maxSize` bytes.
    OutsideFile(const std::string& path, std::uint64_t maxSize);

    Status status() const { return status_; }
    // What went wrong, for the log; empty when nothing did.
    const std::string& error() const { return error_; }
    // The regular file opened, as its descriptor told when it was opened
    // (before anything was read); none when none was.
    const std::optional<FileIdentity>& identity() const { return identity_; }
    // Its size then.
    std::uint64_t size() const { return size_; }

    // Reads the whole file into `bytes` (left empty on failure). A file that
    // grew past the limit since it was opened counts as TooLarge.
    Status readAll(std::string& bytes);
    // Hands the open descriptor to a reader of its own; -1 unless Ok.
    FileDescriptor release();

    // Reads the whole file at `path`, as above, in one step.
    static Status read(const std::string& path, std::uint64_t maxSize, std::string& bytes);

  private:
    void fail(Status status, const std::string& reason);

    std::string path_;
    std::uint64_t maxSize_;
    std::uint64_t size_ = 0;
    FileDescriptor fd_;
    std::optional<FileIdentity> identity_;
    Status status_ = Status::Ok;
    std::string error_;
};

}  // namespace kalvero::platform
