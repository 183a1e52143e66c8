#pragma once

#include <string>
#include <vector>

#include "q2app/Utility/Q2Enums.h"

namespace kalvero::q2 {

// What KALVERO Q2 Software does before its window exists: the language from
// the user's preferred languages, then the settings (Common.ini's language,
// theme and user name win), and the suite's shared state that the controls
// read (language, theme, which program runs).
class ProgramStartup {
  public:
    ProgramStartup();

    // The user's preferred languages, first preferred first (the system's by
    // default).
    std::vector<std::string> preferredLanguages;

    void run();

    // The suite's shared state follows the older program's settings.
    static void shareSettings();
};

}  // namespace kalvero::q2
