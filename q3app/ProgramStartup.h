#pragma once

#include <string>
#include <vector>

#include "CommonSource/Utility/AppEnums.h"
#include "CommonSource/Utility/AppError.h"

namespace kalvero::q3 {

// What KALVERO Q3 Software does before its window exists: the language, the
// settings, the default keyboard-profile folder and the profiles carried over
// from the folder older versions used, and the defaults file. Without a user
// data folder it keeps the defaults and writes nothing.
class ProgramStartup {
  public:
    ProgramStartup();

    // The user's preferred languages, first preferred first (the system's by
    // default).
    std::vector<std::string> preferredLanguages;
    // The result of the last step that reports one.
    AppError err = AppError::NoError;

    // Runs the start-up. False when the defaults file does not load: the
    // program then ends with status 0 and shows nothing.
    bool run();

    // The three profile folders, without a trailing "/".
    static std::string oldProfilePath();
    static std::string oldQ3ProfilePath();
    static std::string newDefaultProfilePath();

  private:
    void loadSettings();
    void prepareProfileFolders();
    void redirectProfileFolder();
    void carryProfilesOver();
};

}  // namespace kalvero::q3
