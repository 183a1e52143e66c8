#include "platform/files/OutsideFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kalvero::platform {

namespace {

bool missing(int error) {
    return error == ENOENT || error == ENOTDIR;
}

}  // namespace

OutsideFile::OutsideFile(const std::string& path, std::uint64_t maxSize)
    : path_(path), maxSize_(maxSize) {
    if (path.empty() || path.find('\0') != std::string::npos) {
        fail(Status::Missing, "names no file");
        return;
    }
    // Looked at before it is opened, so that no device is ever opened (some
    // act on being opened) and a huge file is refused without a descriptor.
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0) {
        fail(missing(errno) ? Status::Missing : Status::Unreadable, std::strerror(errno));
        return;
    }
    if (!S_ISREG(named.st_mode)) {
        fail(Status::NotRegular, "not a regular file");
        return;
    }
    if (static_cast<std::uint64_t>(named.st_size) > maxSize_) {
        fail(Status::TooLarge, "larger than " + std::to_string(maxSize_) + " bytes");
        return;
    }
    // Without waiting, in case a pipe took the file's place meanwhile; the
    // descriptor then decides.
    fd_ = FileDescriptor(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd_.get() < 0) {
        fail(missing(errno) ? Status::Missing : Status::Unreadable, std::strerror(errno));
        return;
    }
    struct stat opened {};
    if (::fstat(fd_.get(), &opened) != 0) {
        fail(Status::Unreadable, std::strerror(errno));
        return;
    }
    identity_ = FileIdentity::of(opened);
    if (!S_ISREG(opened.st_mode)) {
        fail(Status::NotRegular, "not a regular file");
    } else if (static_cast<std::uint64_t>(opened.st_size) > maxSize_) {
        fail(Status::TooLarge, "larger than " + std::to_string(maxSize_) + " bytes");
    } else {
        size_ = static_cast<std::uint64_t>(opened.st_size);
    }
}

void OutsideFile::fail(Status status, const std::string& reason) {
    status_ = status;
    error_ = path_ + ": " + reason;
    fd_ = FileDescriptor();
}

OutsideFile::Status OutsideFile::readAll(std::string& bytes) {
    bytes.clear();
    if (status_ != Status::Ok) {
        return status_;
    }
    std::string data;
    data.reserve(size_);
    char chunk[65536];
    // One byte past the limit tells a file that grew too large.
    while (data.size() <= maxSize_) {
        const ssize_t got = ::read(fd_.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            fail(Status::ReadFailed, std::strerror(errno));
            return status_;
        }
        if (got == 0) {
            bytes = std::move(data);
            return status_;
        }
        data.append(chunk, static_cast<std::size_t>(got));
    }
    fail(Status::TooLarge, "grew larger than " + std::to_string(maxSize_) + " bytes");
    return status_;
}

FileDescriptor OutsideFile::release() {
    return std::move(fd_);
}

OutsideFile::Status OutsideFile::read(const std::string& path, std::uint64_t maxSize,
                                      std::string& bytes) {
    return OutsideFile(path, maxSize).readAll(bytes);
}

}  // namespace kalvero::platform
