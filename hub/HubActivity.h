#pragma once

namespace kalvero::hub {

// The hub does its waits (answers of KALVERO Q3 Software, device reads of a
// rebuild, launches) on the main thread while the main loop keeps turning, so
// its timers and clicks could start a second wait inside the first. Each wait
// holds a Busy; the count timer, the menu watch and card clicks return at once
// while one is held.
class HubActivity {
  public:
    HubActivity() = delete;

    class Busy {
      public:
        Busy();
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
    };

    static bool isBusy();
    // Keeps the main loop turning (no user input) for `seconds` of scaled
    // time, or until a quit signal has come and nothing holds the quit.
    static void wait(double seconds);
};

}  // namespace kalvero::hub
