/*
 * Closes the owned descriptor on destruction; a negative fd_ means that nothing is owned, which is
 * how release() leaves a moved-from object.
 */
#include "platform/files/FileDescriptor.h"

#include <unistd.h>

#include <utility>

namespace kalvero::platform {

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        // The temporary closes the previous descriptor as this block ends, when fd_ already holds
        // the new one.
        FileDescriptor old(std::exchange(fd_, other.release()));
    }
    return *this;
}

int FileDescriptor::release() {
    return std::exchange(fd_, -1);
}

}  // namespace kalvero::platform
