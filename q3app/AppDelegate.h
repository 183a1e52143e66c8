#pragma once

namespace kalvero::q3 {

class MainViewController;

// Answers the quit requests of KALVERO Q3 Software (the window's close
// button, SIGTERM and SIGINT, the session's quit) and does the last clean-up.
class AppDelegate {
  public:
    // Set once the main window controller exists; a quit requested earlier is
    // agreed at once.
    MainViewController* mainController = nullptr;

    // Whether the program may end now: at once after the keyboard was
    // unplugged, otherwise as the window's closing checks decide.
    bool applicationShouldTerminate();
    // Removes the shared lock folder unless the hub still runs.
    void applicationWillTerminate();
    // A quit request: asks applicationShouldTerminate and, when it agrees,
    // ends the process with status 0 inside the call. Returns only when the
    // quit was refused (or a test replaced the end).
    void terminate();
    // Whether a quit was agreed. The process has then ended, unless a test
    // replaced the end: nothing more may happen after it.
    bool hasEnded() const { return ended_; }

  private:
    bool ended_ = false;
};

}  // namespace kalvero::q3
