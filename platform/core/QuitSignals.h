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
//
// A program takes the signals over with catchFromStart() as the first
// statement of its main, long before the main loop exists: a signal that
// comes meanwhile waits in the pipe, and hasArrived() tells the program so.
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

    // Catches the quit signals from now on, for the rest of the process: no
    // signal ends the program by its default action any more, early or late.
    // Main thread, before any other thread starts.
    static void catchFromStart();
    // True once a quit signal has come, whether or not the main loop has
    // read it yet.
    static bool hasArrived();

    explicit QuitSignals(std::function<void()> onQuit);
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // True once a signal has reached the main loop: the program is quitting
    // without asking, so nothing may put a question or a message up any more.
    static bool isQuitting();
    // True once the program is quitting and no work holds the quit: its
    // waits end early then, since all that is left is the quit itself. A
    // wait that held work depends on (a device's restart before it takes
    // its image) runs its full length.
    static bool endsWaits();

  private:
    void readPending();

    std::function<void()> onQuit_;
    std::unique_ptr<QSocketNotifier> notifier_;
    // Whether this instance took the signals over, rather than the program's
    // start, and gives them back when it goes.
    bool givesBack_ = false;
};

}  // namespace kalvero::platform
