#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace kalvero::platform {

// A serial work queue with one worker thread: tasks run one after another, in
// the order they were queued. sync() waits for its task; a sync() issued from
// the queue's own worker runs the task at once instead of deadlocking.
class SerialQueue {
  public:
    explicit SerialQueue(std::string label);
    ~SerialQueue();  // runs what is queued, then stops the worker

    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(std::function<void()> task);
    void sync(const std::function<void()>& task);
    bool isCurrent() const;
    const std::string& label() const { return label_; }

  private:
    void run();

    std::string label_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace kalvero::platform
