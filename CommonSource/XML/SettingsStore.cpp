/*
 * Loads settings files into AppParam and fills the gaps they leave. loadProgramSettings lets the
 * caller's function read and apply the program's file first, and only then puts defaults into
 * fields that are still empty. The default user name comes from a text source shared by the whole
 * program, which setLocalizedText should install before the first load.
 */
#include "CommonSource/XML/SettingsStore.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/Logger.h"
#include "CommonSource/XML/AppUtilProfile.h"
#include "CommonSource/XML/CommonProfile.h"
#include "CommonSource/XML/ProfileText.h"
#include "platform/core/Folders.h"

namespace kalvero::SettingsStore {

namespace {

std::function<std::string(const std::string&)>& provider() {
    // Created on first use, so it exists even when a source is installed during static
    // initialisation.
    static std::function<std::string(const std::string&)> localized;
    return localized;
}

}  // namespace

std::string withTrailingSlash(const std::string& path) {
    return path.empty() || path.back() == '/' ? path : path + "/";
}

bool createFolder(const std::string& folder, const char* function) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // create_directories also returns false for a folder that was already there, so success is
    // judged by the error code and a look at the path.
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        Logger::info("Error: create profile copy directory", __FILE__, __LINE__, function);
        return false;
    }
    return true;
}

AppError loadCommonProfile() {
    const std::optional<std::string> folder = platform::Folders::sharedFolder();
    if (!folder) {
        return AppError::FileWrite;
    }
    CommonProfile profile;
    const AppError error = AppUtil::loadProfile(*folder + "/Common.ini", profile, "profile.xml");
    // AppParam is touched only below this point; a failed read leaves language, theme and name as
    // they were.
    if (error != AppError::NoError) {
        return error;
    }
    AppParam::appLanguage = profile.language;
    AppParam::appTheme = profile.theme;
    // A name whose escapes are malformed is taken as it stands.
    AppParam::userName = ProfileText::percentDecode(profile.userName).value_or(profile.userName);
    return AppError::NoError;
}

void setLocalizedText(std::function<std::string(const std::string& key)> localizedText) {
    provider() = std::move(localizedText);
}

std::string localizedOrKey(const std::string& key) {
    // Calling an empty std::function would throw, hence the test.
    return provider() ? provider()(key) : key;
}

AppError loadProgramSettings(const std::string& fileName,
                             const std::function<AppError(const std::string& path)>& readAndApply) {
    const std::optional<std::string> folder = platform::Folders::sharedFolder();
    if (!folder) {
        return AppError::FileWrite;
    }
    const AppError result = readAndApply(*folder + fileName);
    // A failed read does not end the function: the defaults below are still filled in, and the
    // error is returned at the end.
    if (result != AppError::NoError) {
        AppParam::functionTabSelect = FunctionTab::MyKalvero;
    }
    const std::string documents = platform::Folders::documents();
    // Without Documents this error replaces the reader's result, and the user name default is not
    // reached; values already applied stay.
    if (documents.empty()) {
        return AppError::FileWrite;
    }
    // Runs after readAndApply so that a folder from the file wins over Documents.
    if (AppParam::firmwareFilePath.empty()) {
        AppParam::firmwareFilePath = withTrailingSlash(documents);
    }
    if (AppParam::userName.empty()) {
        AppParam::userName = localizedOrKey("RerirezSideBarUserName");
    }
    return result;
}

}  // namespace kalvero::SettingsStore
