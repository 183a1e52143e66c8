#pragma once

namespace kalvero::platform {

// Lets a thread that waits on a file descriptor be told to stop: the waiting
// thread calls waitReadable(), another thread calls stop().
class StopPipe {
  public:
    StopPipe();
    ~StopPipe();
    StopPipe(const StopPipe&) = delete;
    StopPipe& operator=(const StopPipe&) = delete;

    bool valid() const { return fds_[0] >= 0; }
    // Waits until `fd` can be read (true) or stop() was called (false).
    bool waitReadable(int fd) const;
    void stop();

  private:
    int fds_[2] = {-1, -1};
};

}  // namespace kalvero::platform
