/*
 * Settles the language, the settings and the profile folder before the window exists, passing
 * results on through AppParam's static values. run() drives the steps in a fixed order: language,
 * settings, profile folders, defaults file. The folder steps correct AppParam::userProfileFilePath
 * and then move profile files on disk. The settings and folder steps run only when there is a
 * shared folder, and the later ones rely on that test.
 */
#include "q3app/ProgramStartup.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/XML/ApplicationQ3Profile.h"
#include "CommonSource/XML/DefaultProfile.h"
#include "platform/core/Folders.h"
#include "platform/core/SystemLocale.h"

namespace kalvero::q3 {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSettingsFile = "Application.KVSW.ini";

// Case-sensitive. A name shorter than four characters is compared whole and so cannot match, while
// "a.prf" is cut to ".prf" and does.
bool endsWithPrf(const std::string& name) {
    const std::string tail = name.size() < 4 ? name : name.substr(name.size() - 4);
    return tail == ".prf";
}

// The names in a folder, in listing order; none when it cannot be listed.
std::optional<std::vector<std::string>> listNames(const std::string& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (const auto& entry : it) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

}  // namespace

ProgramStartup::ProgramStartup()
    : preferredLanguages(platform::SystemLocale::preferredLanguages()) {}

std::string ProgramStartup::oldProfilePath() {
    return platform::Folders::sharedFolder().value_or("") + "/Profile";
}

std::string ProgramStartup::oldQ3ProfilePath() {
    return platform::Folders::documents() + "/Danovik/KALVERO_Q3_Software/Profile";
}

std::string ProgramStartup::newDefaultProfilePath() {
    return platform::Folders::documents() + "/Danovik/KALVERO_Software/Profile";
}

bool ProgramStartup::run() {
    // When none of the preferred languages gives a result, AppParam::appLanguage keeps the value
    // it had.
    if (const auto language = AppUtil::languageOf(preferredLanguages)) {
        AppParam::appLanguage = *language;
    }
    // The settings name the user "Username" in the language chosen so far.
    ApplicationQ3Profile::setLocalizedText(
        [](const std::string& key) { return Theme::localized(key).toStdString(); });
    err = AppError::NoError;
    if (platform::Folders::sharedFolder()) {
        loadSettings();
        prepareProfileFolders();
    }
    // The texts follow AppParam::appLanguage from here on.
    err = DefaultProfile::load();
    // Only the defaults file decides the result: its load has just replaced any FileWrite the
    // folder steps left in err, so a failed move does not end the program.
    return err == AppError::NoError;
}

void ProgramStartup::loadSettings() {
    ApplicationQ3Profile profile;
    profile.load();
}

void ProgramStartup::prepareProfileFolders() {
    std::error_code ec;
    if (!fs::exists(newDefaultProfilePath(), ec)) {
        fs::create_directories(newDefaultProfilePath(), ec);
        if (ec) {
            err = AppError::FileWrite;
        }
    }
    redirectProfileFolder();
    carryProfilesOver();
}

// Must run after run() has found a shared folder, because the optional is dereferenced without a
// test.
void ProgramStartup::redirectProfileFolder() {
    const std::string settings = *platform::Folders::sharedFolder() + "/" + kSettingsFile;
    std::error_code ec;
    const std::string fallback = newDefaultProfilePath() + "/";
    if (!fs::exists(settings, ec)) {
        AppParam::userProfileFilePath = fallback;
    }
    // The folder functions return paths without a trailing slash, and the stored path is compared
    // with one, hence the added "/". A path that is neither of the old folders stays as it is.
    if (AppParam::userProfileFilePath == oldProfilePath() + "/" ||
        AppParam::userProfileFilePath == oldQ3ProfilePath() + "/") {
        AppParam::userProfileFilePath = fallback;
    }
}

void ProgramStartup::carryProfilesOver() {
    std::vector<std::string> oldNames;
    std::vector<std::string> newNames;
    if (auto listed = listNames(oldProfilePath())) {
        oldNames = std::move(*listed);
        if (auto present = listNames(newDefaultProfilePath())) {
            newNames = std::move(*present);
        } else {
            err = AppError::FileWrite;
        }
    } else {
        err = AppError::FileWrite;
    }
    for (const std::string& name : oldNames) {
        // A profile whose name is already in the new folder stays in the old one, since a rename
        // onto an existing file would replace it on POSIX systems.
        if (!endsWithPrf(name) ||
            std::find(newNames.begin(), newNames.end(), name) != newNames.end()) {
            continue;
        }
        std::error_code ec;
        // A move that fails, for instance across file systems, is noted in err and the loop goes
        // on with the next name.
        fs::rename(oldProfilePath() + "/" + name, newDefaultProfilePath() + "/" + name, ec);
        if (ec) {
            err = AppError::FileWrite;
        }
    }
}

}  // namespace kalvero::q3
