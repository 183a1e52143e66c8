#pragma once

#include <functional>
#include <string>

#include "CommonSource/Utility/AppError.h"

// What the settings records of the programs share on their way between the
// settings files and AppParam: folder paths, the shared folder, Common.ini and
// the localised default user name.
namespace kalvero::SettingsStore {

// A folder path ends in "/"; an empty one stays empty rather than naming the root.
std::string withTrailingSlash(const std::string& path);

// Creates the folder with its parents; logs "Error: create profile copy
// directory" for `function` and returns false when it cannot be made.
bool createFolder(const std::string& folder, const char* function);

// Common.ini into AppParam's language, theme and (decoded) user name;
// FileWrite without a shared folder, the reader's error when it does not read.
AppError loadCommonProfile();

// Loads a program's settings file (`fileName` in the shared folder) into
// AppParam: `readAndApply` reads the file at a path and applies it, returning
// the reader's result; a file that does not read selects the dashboard tab.
// An empty firmware folder becomes Documents and an empty user name the
// localised default. FileWrite without a shared folder or Documents.
AppError loadProgramSettings(const std::string& fileName,
                             const std::function<AppError(const std::string& path)>& readAndApply);

// How the program turns a localisation key into text (the default user
// name); until the program installs one, the key itself is the text.
void setLocalizedText(std::function<std::string(const std::string& key)> localizedText);
std::string localizedOrKey(const std::string& key);

}  // namespace kalvero::SettingsStore
