/*
 * Carries the hub's settings between its two files and the static fields of AppParam. Both
 * directions go through a local record: loading fills one from the file and applies it only after
 * a successful read, saving fills one from AppParam and hands it to the writer. Common.ini is
 * handled first each time, and its failure does not stop the handling of the program's own file.
 */
#include "CommonSource/XML/RerirezProfile.h"

#include <algorithm>
#include <optional>

#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/XML/AppUtilProfile.h"
#include "CommonSource/XML/CommonProfileFile.h"
#include "CommonSource/XML/ProfileText.h"
#include "CommonSource/XML/SettingsStore.h"
#include "platform/core/Folders.h"

namespace kalvero {

namespace {

constexpr const char* kSettingsFile = "/KALVERO_RERIREZ.ini";
constexpr const char* kCommonFile = "/Common.ini";
constexpr const char* kMember = "profile.xml";

using SettingsStore::withTrailingSlash;

// Copies a record that was read whole into AppParam, correcting values the program should not
// start with.
void applyToStore(const RerirezProfile& profile) {
    const FunctionTab tab = profile.functionTabSelect;
    // A missing tab and the key mapping tab both open the dashboard instead.
    AppParam::functionTabSelect =
        tab == FunctionTab::None || tab == FunctionTab::KeyMapping ? FunctionTab::MyKalvero : tab;
    AppParam::selectColor = AppUtil::strToColorArgb(profile.selectColor);
    // Bounded by both sizes, since the file may list more or fewer colours than the store has
    // slots; slots without a stored colour keep their value.
    for (std::size_t i = 0; i < profile.customColor.size() && i < AppParam::customColor.size();
         ++i) {
        AppParam::customColor[i] = AppUtil::strToColorArgb(profile.customColor[i]);
    }
    const auto lastSlot = static_cast<std::int64_t>(AppParam::customColor.size()) - 1;
    // With 20 slots, a stored 25 becomes 19 and -1 becomes 0. The clamp needs at least one slot,
    // or its upper bound would fall below the lower.
    AppParam::customColorSelect = std::clamp<std::int64_t>(profile.customColorSelect, 0, lastSlot);
    // An empty path leaves the store's folder as it is; if that is empty as well,
    // loadProgramSettings puts Documents there afterwards.
    if (!profile.firmwareFilePath.empty()) {
        AppParam::firmwareFilePath = withTrailingSlash(profile.firmwareFilePath);
    }
    if (!profile.profileFilePath.empty()) {
        AppParam::userProfileFilePath = withTrailingSlash(profile.profileFilePath);
    }
    AppParam::selectDeviceLocation = profile.selectDevice;
    AppParam::selectDeviceType = profile.selectDeviceType;
    AppParam::windowPlacement = profile.windowPlacement;
    AppParam::autoStart = profile.autoStart;
    AppParam::appUserImagePath = profile.appUserImagePath;
    AppParam::appUserImageRect = profile.appUserImageRect;
    AppParam::appUserImageBlur = profile.appUserImageBlur;
}

// Theme and language come from the caller, but the user name is taken from AppParam in either
// case.
AppError writeCommon(AppTheme theme, AppLanguage language) {
    CommonProfileFile profile;
    profile.theme = theme;
    profile.language = language;
    // loadCommonProfile decodes the name again, so "My PC" is stored as "My%20PC".
    profile.userName = ProfileText::percentEncodeQuery(AppParam::userName);
    const std::optional<std::string> folder = platform::Folders::sharedFolder();
    if (!folder) {
        return AppError::FileWrite;
    }
    if (!SettingsStore::createFolder(*folder, "SaveCommonProfile(_Theme:_Language:)")) {
        return AppError::FileWrite;
    }
    return AppUtil::saveProfile(*folder + kCommonFile, profile, kMember);
}

}  // namespace

void RerirezProfile::setLocalizedText(
    std::function<std::string(const std::string& key)> localizedText) {
    SettingsStore::setLocalizedText(std::move(localizedText));
}

AppError RerirezProfile::Load_CommonProfile() {
    return SettingsStore::loadCommonProfile();
}

AppError RerirezProfile::load() {
    // Has to come first: loadProgramSettings supplies the default user name only when the name is
    // still empty, and an empty name read later from Common.ini would replace that default.
    Load_CommonProfile();
    return SettingsStore::loadProgramSettings(kSettingsFile, [](const std::string& path) {
        RerirezProfile profile;
        const AppError result = AppUtil::loadProfile(path, profile, kMember);
        // After a failed read the partly filled record is dropped, so none of its values reach
        // AppParam.
        if (result == AppError::NoError) {
            applyToStore(profile);
        }
        return result;
    });
}

// AppParam keeps its own theme and language; only the file gets the given ones.
AppError RerirezProfile::SaveCommonProfile(AppTheme _Theme, AppLanguage _Language) {
    return writeCommon(_Theme, _Language);
}

AppError RerirezProfile::Save_CommonProfile() {
    return writeCommon(AppParam::appTheme, AppParam::appLanguage);
}

AppError RerirezProfile::save() {
    // The result is dropped, so a caller learns only how the second write went.
    Save_CommonProfile();
    RerirezProfile profile;
    profile.profileFilePath = withTrailingSlash(AppParam::userProfileFilePath);
    profile.selectDevice = AppParam::selectDeviceLocation;
    profile.selectDeviceType = AppParam::selectDeviceType;
    profile.windowPlacement = AppParam::windowPlacement;
    profile.autoStart = AppParam::autoStart;
    profile.appUserImagePath = AppParam::appUserImagePath;
    profile.appUserImageRect = AppParam::appUserImageRect;
    profile.appUserImageBlur = AppParam::appUserImageBlur;
    const std::optional<std::string> folder = platform::Folders::sharedFolder();
    if (!folder) {
        return AppError::FileWrite;
    }
    // The folder must exist before the file is written into it.
    if (!SettingsStore::createFolder(*folder, "save()")) {
        return AppError::FileWrite;
    }
    return AppUtil::saveRerirezProfile(*folder + kSettingsFile, profile, kMember);
}

}  // namespace kalvero
