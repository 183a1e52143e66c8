#pragma once

#include <string>
#include <vector>

#include "CommonSource/Utility/AppEnums.h"

namespace kalvero::hub {

// The program's start and end around the main window.
class AppDelegate {
  public:
    AppDelegate() = delete;

    // The language the preferred-language list gives: the first entry alone
    // decides (Japanese for "ja" with any region, English for anything
    // else); an empty list keeps `current`.
    static AppLanguage languageFromSystem(const std::vector<std::string>& preferred,
                                          AppLanguage current);
    // The last of the hub and KALVERO Q3 Software to quit removes the lock files.
    static void applicationWillTerminate();
};

}  // namespace kalvero::hub
