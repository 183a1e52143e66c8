#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace kalvero::platform {

// Turns SIGTERM and SIGINT into quit requests on the main loop: the handler
// only writes a byte to a pipe, and the main loop calls `onQuit` when it
// reads it. One instance per process.
class QuitSignals {
  public:
    explicit QuitSignals(std::function<void()> onQuit);
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

  private:
    static void handle(int signal);
    void readPending();

    std::function<void()> onQuit_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace kalvero::platform
