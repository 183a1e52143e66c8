#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace kalvero::test {

// Another process that holds an flock on a lock marker, as the hub or a second
// program would, until it is told to let go or is killed.
class LockHolderProcess {
  public:
    explicit LockHolderProcess(const std::string& path) {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(release_) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only async-signal-safe calls from here on. Without the parent's
            // ends of the pipes, a parent that dies ends the read below.
            ::close(ready[0]);
            ::close(release_[1]);
            const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0644);
            const char ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 1 : 0;
            (void)!::write(ready[1], &ok, 1);
            char byte = 0;
            (void)!::read(release_[0], &byte, 1);
            if (byte == 'r') {
                ::unlink(path.c_str());
            }
            ::_exit(0);
        }
        char ok = 0;
        (void)!::read(ready[0], &ok, 1);
        holding_ = ok == 1;
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~LockHolderProcess() { kill(); }
    LockHolderProcess(const LockHolderProcess&) = delete;
    LockHolderProcess& operator=(const LockHolderProcess&) = delete;

    bool holding() const { return holding_; }

    // Removes the marker and exits, as a holder that ends its work does.
    void release() { finish('r'); }
    // Dies without removing the marker, as a crashed program does.
    void kill() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
        }
        finish('k');
    }

  private:
    void finish(char how) {
        if (pid_ <= 0) {
            return;
        }
        (void)!::write(release_[1], &how, 1);
        ::waitpid(pid_, nullptr, 0);
        ::close(release_[0]);
        ::close(release_[1]);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    int release_[2] = {-1, -1};
    bool holding_ = false;
};

}  // namespace kalvero::test
