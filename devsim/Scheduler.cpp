/*
 * Sleeps on one worker thread until the earliest entry of a time-ordered map is due, then runs it.
 * Adding a task or stopping wakes the thread to look again, and destruction waits for a task
 * already running.
 */
#include "devsim/Scheduler.h"

#include "platform/core/Clock.h"

namespace kalvero::devsim {

using platform::Clock;

// The thread may enter run() at once; worker_ is declared last, so the members run() uses already
// exist.
Scheduler::Scheduler() : worker_([this] { run(); }) {}

Scheduler::~Scheduler() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void Scheduler::after(double seconds, std::function<void()> task) {
    at(Clock::now() + seconds, std::move(task));
}

void Scheduler::at(double when, std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.emplace(when, std::move(task));  // after the tasks of the same time
    }
    changed_.notify_all();
}

void Scheduler::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (tasks_.empty()) {
            changed_.wait(lock);
            continue;
        }
        const double wait = tasks_.begin()->first - Clock::now();
        if (wait > 0) {
            changed_.wait_for(lock, Clock::toReal(wait));
            continue;
        }
        auto task = std::move(tasks_.begin()->second);
        tasks_.erase(tasks_.begin());
        // Unlocked during the task, so it can call after() or at() without deadlock.
        lock.unlock();
        task();
        lock.lock();
    }
}

}  // namespace kalvero::devsim
