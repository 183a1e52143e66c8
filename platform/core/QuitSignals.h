#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace kalvero::platform {

// Turns SIGTERM, SIGINT and SIGHUP (the terminal the program was started
// from closed) into quit requests on the main loop: the handler only writes a
// byte to a pipe, and the main loop calls `onQuit` when it reads it (also
// inside a wait that turns the loop). A program started with SIGHUP ignored
// (nohup) keeps ignoring it. One instance per process.
class QuitSignals {
  public:
    // Work a signal's quit waits for, held while it runs: a firmware image
    // on its way to a device, which must arrive whole. Main thread only.
    class Hold {
      public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };
    static bool isHeld();

    explicit QuitSignals(std::function<void()> onQuit);
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // True once a signal has reached the main loop: the program is quitting
    // without asking, so nothing may put a question or a message up any more.
    static bool isQuitting();

  private:
    static void handle(int signal);
    void readPending();

    std::function<void()> onQuit_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool handlesHangUp_ = false;
};

}  // namespace kalvero::platform
