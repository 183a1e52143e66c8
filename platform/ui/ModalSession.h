#pragma once

class QWidget;

namespace kalvero::platform {

// Application-modal runs of a window. Sessions nest: a window run while another
// session is up gets its own nested loop, and the outer run returns only after
// the inner one has ended. A stop names the window whose session it ends, so a
// late stop for a dialog never ends a message box opened over it.
class ModalSession {
  public:
    // Shows `window` application-modal, activates it and runs until stop() is
    // called for it (or the window is destroyed, which counts as code 0).
    // Returns the code it was stopped with. Main thread only. While the
    // program quits on a signal nothing new is shown: the run returns 0 at once.
    static int run(QWidget& window);

    // Ends the running session of `window` with `code`. Nothing happens when
    // that window has no running session. An outer session ended while an inner
    // one runs returns once the inner one has ended.
    static void stop(const QWidget& window, int code);
    // Ends every running session with `code`; each returns once the sessions
    // inside it have.
    static void stopAll(int code);

    static bool isRunning(const QWidget& window);
    // The window of the innermost running session, or none.
    static QWidget* current();
    static int depth();
};

}  // namespace kalvero::platform
