#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

#include "platform/core/QuitSignals.h"

namespace kalvero::platform {

// How each of the programs ends on SIGTERM or SIGINT (a logout, a kill): a
// signal cannot answer a question, so nothing asks. Open menus, dialogs and
// message boxes end as Cancel and their openers see that answer; no new one
// opens (QuitSignals::isQuitting()). Work on the main thread's stack (a
// device command waiting for its reply, a pause) and the program's own busy
// work (a firmware transfer) finish first; then, from the main loop itself,
// the program's quit runs. One instance per process, made before the program
// shows or connects anything.
class QuitOnSignal : public QObject {
  public:
    struct Program {
        // Work that must end before the quit, or none.
        std::function<bool()> isBusy;
        // The program's quit without questions: the device's end command,
        // the settings written where they can be, the process ended with 0.
        std::function<void()> quit;
    };

    explicit QuitOnSignal(Program program);

  private:
    void begin();
    void step();
    bool mayQuitNow() const;

    Program program_;
    QTimer steps_;
    QuitSignals signals_;
};

}  // namespace kalvero::platform
