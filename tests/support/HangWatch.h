#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace kalvero::test {

// Ends the test program with a message when the step it watches has not
// finished within `seconds` of real time. A step that blocks the main thread
// (a file whose opening never returns) stops every wait of the test as well,
// which would otherwise stand still until ctest gives up, without saying where.
class HangWatch {
  public:
    HangWatch(std::string what, int seconds = 120)
        : what_(std::move(what)), watcher_([this, seconds] { watch(seconds); }) {}
    ~HangWatch() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        woken_.notify_all();
        watcher_.join();
    }
    HangWatch(const HangWatch&) = delete;
    HangWatch& operator=(const HangWatch&) = delete;

  private:
    void watch(int seconds) {
        std::unique_lock lock(mutex_);
        if (!woken_.wait_for(lock, std::chrono::seconds(seconds), [this] { return finished_; })) {
            std::fprintf(stderr, "HANG: %s did not finish within %d s\n", what_.c_str(), seconds);
            std::fflush(stderr);
            std::_Exit(2);
        }
    }

    std::string what_;
    std::mutex mutex_;
    std::condition_variable woken_;
    bool finished_ = false;
    std::thread watcher_;
};

}  // namespace kalvero::test
