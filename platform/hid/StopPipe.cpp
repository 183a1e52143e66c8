/*
 * Pairs a descriptor with a pipe in one poll, so a thread blocked on input can be released from
 * another thread by one written byte.
 */
#include "platform/hid/StopPipe.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace kalvero::platform {

StopPipe::StopPipe() {
    if (::pipe2(fds_, O_CLOEXEC) != 0) {
        fds_[0] = fds_[1] = -1;
    }
}

StopPipe::~StopPipe() {
    if (valid()) {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
}

bool StopPipe::waitReadable(int fd) const {
    pollfd fds[2] = {{fd, POLLIN, 0}, {fds_[0], POLLIN, 0}};
    while (true) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // Checked first, so a stop wins over waiting input. The byte is never read, which makes
        // every later wait return false too.
        if (fds[1].revents != 0) {
            return false;
        }
        if (fds[0].revents != 0) {
            return true;
        }
    }
}

void StopPipe::stop() {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(fds_[1], &byte, 1);
}

}  // namespace kalvero::platform
