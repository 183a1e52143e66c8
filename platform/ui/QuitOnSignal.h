#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

#include "platform/core/QuitSignals.h"

namespace kalvero::platform {

// How each of the programs ends on SIGTERM, SIGINT or SIGHUP (a logout, a
// kill, a closed terminal): a signal cannot answer a question, so nothing
// asks. Every modal session (ModalSession, a QDialog's exec, a menu) ends as
// Cancel and its opener sees that answer; no new one opens
// (QuitSignals::isQuitting()). Work on the main thread's stack (a device
// command waiting for its reply, a pause) and work that holds the quit
// (QuitSignals::Hold: a firmware transfer) finish first, but nothing waits
// for a user's answer; then, from the main loop itself, the program's quit
// runs. It looks in steps, every 20 ms and each time the main loop, outside
// any wait, is about to wait for events. One instance per process, made
// before the program shows or connects anything.
class QuitOnSignal : public QObject {
  public:
    // The program's quit without questions: the device's end command, the
    // settings written where they can be, the process ended with 0.
    explicit QuitOnSignal(std::function<void()> quit);

  private:
    void begin();
    void step();
    bool mayQuitNow() const;

    std::function<void()> quit_;
    QTimer steps_;
    QuitSignals signals_;
};

}  // namespace kalvero::platform
