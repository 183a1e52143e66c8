#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace kalvero::devsim {

// Runs tasks on one thread of its own once their time (platform::Clock
// seconds, so scaled like every wait) has come: late replies, replugs.
class Scheduler {
  public:
    Scheduler();
    ~Scheduler();  // drops what has not run yet
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void after(double seconds, std::function<void()> task);
    // At Clock time `when`; tasks of the same time run in the order given.
    void at(double when, std::function<void()> task);

  private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::multimap<double, std::function<void()>> tasks_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace kalvero::devsim
