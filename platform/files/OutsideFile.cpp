#include "platform/files/OutsideFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
    constexpr std::size_t kGrowth = 65536;
    // Read straight into the result, asking for one byte more than the file
    // held when it was opened: a read that stops short at exactly that size
    // has reached the end, with no further read to confirm it. Otherwise
    // reading goes on to the end, one byte past the limit telling a file that
    // grew too large.
    std::string data(size_ + 1, '\0');
    std::size_t filled = 0;
    while (filled <= maxSize_) {
        if (filled == data.size()) {
            data.resize(std::min<std::uint64_t>(data.size() + kGrowth, maxSize_ + 1));
        }
        const ssize_t got = ::read(fd_.get(), data.data() + filled, data.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            fail(Status::ReadFailed, std::strerror(errno));
            return status_;
        }
        filled += static_cast<std::size_t>(got);
        if (got == 0 || (filled == size_ && filled < data.size())) {
            data.resize(filled);
            bytes = std::move(data);
            return status_;
        }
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
