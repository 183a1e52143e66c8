#pragma once

namespace kalvero::q2 {

class MainViewController;

// Answers the quit requests of KALVERO Q2 Software (the window's close
// button, SIGTERM and SIGINT, the session's quit) and the application's
// resignation.
class AppDelegate {
  public:
    // Set once the main window controller exists; a quit requested earlier is
    // agreed at once.
    MainViewController* mainController = nullptr;

    // Whether the program may end now: as the window's quit check decides.
    bool applicationShouldTerminate();
    // A quit request: asks applicationShouldTerminate and, when it agrees,
    // ends the process with status 0 inside the call. Returns only when the
    // quit was refused (or a test replaced the end).
    void terminate();
    // The program stops being the active one: the current tab's menu closes.
    void applicationWillResignActive();
};

}  // namespace kalvero::q2
