#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace kalvero::test {

// While it lives, the standard output (where the logger writes) goes into a
// pipe that it reads as the lines come, so that a test can wait for a log
// line instead of for an amount of time. Not to be mixed with gtest's
// CaptureStdout.
class LogWatch {
  public:
    LogWatch() {
        std::fflush(stdout);
        int fds[2] = {-1, -1};
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            return;
        }
        saved_ = ::dup(STDOUT_FILENO);
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[1]);
        readFd_ = fds[0];
        reader_ = std::thread([this] { read(); });
    }
    ~LogWatch() {
        if (readFd_ < 0) {
            return;
        }
        // The pipe's last writer goes: the reader sees its end.
        std::fflush(stdout);
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
        reader_.join();
        ::close(readFd_);
    }
    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;

    // Waits until `line` has been written `count` times; false when that did
    // not happen within `seconds` (real time, a generous bound).
    bool waitFor(const std::string& line, std::size_t count = 1, double seconds = 120.0) {
        std::unique_lock lock(mutex_);
        return grew_.wait_for(lock, std::chrono::duration<double>(seconds),
                              [&] { return occurrences(line) >= count; });
    }
    // How often `line` has been written so far.
    std::size_t count(const std::string& line) {
        std::lock_guard lock(mutex_);
        return occurrences(line);
    }

    // Everything written before this call: a mark written now reaches the
    // pipe after it, so once the mark has been read, so has all of it.
    std::string upToNow() {
        const std::string mark = "log watch mark " + std::to_string(++marks_) + "\n";
        std::fputs(mark.c_str(), stdout);
        std::fflush(stdout);
        waitFor(mark);
        std::lock_guard lock(mutex_);
        return text_;
    }

  private:
    void read() {
        char buffer[4096];
        while (true) {
            const ssize_t n = ::read(readFd_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return;
            }
            {
                std::lock_guard lock(mutex_);
                text_.append(buffer, static_cast<std::size_t>(n));
            }
            grew_.notify_all();
        }
    }
    std::size_t occurrences(const std::string& line) const {
        std::size_t found = 0;
        for (auto at = text_.find(line); at != std::string::npos; at = text_.find(line, at + 1)) {
            ++found;
        }
        return found;
    }

    int saved_ = -1;
    int readFd_ = -1;
    std::mutex mutex_;
    std::condition_variable grew_;
    std::string text_;
    std::thread reader_;
    int marks_ = 0;
};

}  // namespace kalvero::test
