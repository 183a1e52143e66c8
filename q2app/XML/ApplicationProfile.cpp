/*
 * Moves the program's settings between AppParam and the archives on disk. load() takes language,
 * theme and user name from the common archive, then the settings record from the older program's
 * folder, and fills in default folders where none is stored. save() writes the settings record
 * only, built from whatever AppParam holds, so a save before the first load replaces the stored
 * settings with the current values.
 */
#include "q2app/XML/ApplicationProfile.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/Logger.h"
#include "CommonSource/XML/AppUtilProfile.h"
#include "CommonSource/XML/CommonProfile.h"
#include "CommonSource/XML/ProfileText.h"
#include "platform/core/Folders.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {
namespace {

constexpr const char* kSettingsFile = "/Application.ini";
constexpr const char* kCommonFile = "/Common.ini";
constexpr const char* kMember = "profile.xml";

// A stored folder gains its trailing "/"; an empty one stays empty (and the
// Documents default then applies) rather than naming the root for good.
std::string folderPath(const std::string& path) {
    // The empty test comes first because back() must not be called on an empty string. "/a/b"
    // becomes "/a/b/", and "/a/b/" stays as it is.
    return path.empty() || path.back() == '/' ? path : path + "/";
}

void applyToStore(const kalvero::ApplicationProfile& p) {
    // The reader knows only the eight setting tabs; anything else is the first.
    const FunctionTab tab =
        fromName<FunctionTab>(toName(p.functionTabSelect)).value_or(FunctionTab::None);
    // None stands here both for a stored None and for a name that q2's table lacks.
    AppParam::functionTabSelect = tab == FunctionTab::None ? FunctionTab::ApcSetting : tab;
    AppParam::selectColor = kalvero::AppUtil::strToColorArgb(p.selectColor);
    // Bounded by both arrays, so a slot that only one side has keeps its value.
    for (std::size_t i = 0; i < p.customColor.size() && i < AppParam::customColor.size(); ++i) {
        AppParam::customColor[i] = kalvero::AppUtil::strToColorArgb(p.customColor[i]);
    }
    const auto lastSlot = static_cast<std::int64_t>(AppParam::customColor.size()) - 1;
    // Keeps the selection a valid index into customColor: with 20 slots, 25 becomes 19 and -3
    // becomes 0.
    AppParam::customColorSelect = std::clamp<std::int64_t>(p.customColorSelect, 0, lastSlot);
    AppParam::firmwareFilePath = folderPath(p.firmwareFilePath);
    AppParam::userProfileFilePath = folderPath(p.profileFilePath);
    // A location the hub wrote beyond what this program keeps is no device.
    const bool fits =
        p.selectDevice >= 1 && p.selectDevice <= std::numeric_limits<std::int32_t>::max();
    // 0 means no device. The range is tested before the cast, so 2147483648 gives 0 instead of a
    // wrapped negative location.
    AppParam::selectDeviceLocation = fits ? static_cast<std::int32_t>(p.selectDevice) : 0;
    AppParam::selectDeviceType = p.selectDeviceType;
    AppParam::windowPlacement = p.windowPlacement;
}

kalvero::ApplicationProfile fromStore() {
    kalvero::ApplicationProfile p;
    // Tabs are matched by name because the two enumerations are separate types whose raw values
    // need not agree.
    p.functionTabSelect = fromName<kalvero::FunctionTab>(toName(AppParam::functionTabSelect))
                              .value_or(kalvero::FunctionTab::None);
    p.selectColor = kalvero::AppUtil::colorToStr(AppParam::selectColor);
    for (std::size_t i = 0; i < p.customColor.size() && i < AppParam::customColor.size(); ++i) {
        p.customColor[i] = kalvero::AppUtil::colorToStr(AppParam::customColor[i]);
    }
    p.customColorSelect = AppParam::customColorSelect;
    p.firmwareFilePath = folderPath(AppParam::firmwareFilePath);
    p.profileFilePath = folderPath(AppParam::userProfileFilePath);
    p.selectDevice = AppParam::selectDeviceLocation;
    p.selectDeviceType = AppParam::selectDeviceType;
    p.windowPlacement = AppParam::windowPlacement;
    return p;
}

}  // namespace

AppError ApplicationProfile::save() {
    const std::optional<std::string> folder = platform::Folders::olderProgramFolder();
    if (!folder) {
        return AppError::FileWrite;
    }
    std::error_code ec;
    std::filesystem::create_directories(*folder, ec);
    // create_directories reports no error for a folder that already exists, so success is judged
    // by the error code and the directory test, not by its return value.
    if (ec || !std::filesystem::is_directory(*folder, ec)) {
        KALVERO_LOG_INFO("Error: create profile copy directory");
        return AppError::FileWrite;
    }
    return fromShared(kalvero::AppUtil::saveProfile(*folder + kSettingsFile, fromStore(), kMember));
}

AppError ApplicationProfile::Load_CommonProfile() {
    KALVERO_LOG_DEBUG("[DEB] read profile");
    const std::optional<std::string> shared = platform::Folders::sharedFolder();
    if (!shared) {
        return AppError::FileWrite;
    }
    CommonProfile common;
    const kalvero::AppError result =
        kalvero::AppUtil::loadProfile(*shared + kCommonFile, common, kMember);
    // Returns before any assignment, so a failed read leaves language, theme and user name as they
    // were.
    if (result != kalvero::AppError::NoError) {
        return fromShared(result);
    }
    AppParam::appLanguage = common.language;
    AppParam::appTheme = common.theme;
    // Text that cannot be percent-decoded is taken as it stands.
    AppParam::userName = ProfileText::percentDecode(common.userName).value_or(common.userName);
    KALVERO_LOG_DEBUG("[DEB] " + std::string(toName(common.language)));
    return AppError::NoError;
}

AppError ApplicationProfile::load() {
    // The result is not used: without the common archive the settings below still load.
    Load_CommonProfile();
    const std::optional<std::string> folder = platform::Folders::olderProgramFolder();
    if (!folder) {
        return AppError::FileWrite;
    }
    kalvero::ApplicationProfile record;
    const AppError result =
        fromShared(kalvero::AppUtil::loadProfile(*folder + kSettingsFile, record, kMember));
    if (result == AppError::NoError) {
        applyToStore(record);
    } else {
        // Only the tab is set when the record cannot be read; the other settings keep their
        // present values, and the folder defaults below still apply.
        AppParam::functionTabSelect = FunctionTab::ApcSetting;
    }
    const std::string documents = folderPath(platform::Folders::documents());
    // folderPath leaves an empty path empty, which is what lets this test notice a missing
    // Documents folder.
    if (documents.empty()) {
        return AppError::FileWrite;
    }
    if (AppParam::firmwareFilePath.empty()) {
        AppParam::firmwareFilePath = documents;
    }
    // Held back rather than returned at once, so the default profile path is stored even when its
    // folder cannot be created.
    AppError folders = AppError::NoError;
    if (AppParam::userProfileFilePath.empty()) {
        const std::string profiles = documents + "Danovik/KALVERO/";
        std::error_code ec;
        std::filesystem::create_directories(profiles, ec);
        if (ec || !std::filesystem::is_directory(profiles, ec)) {
            folders = AppError::FileWrite;
        }
        AppParam::userProfileFilePath = profiles;
    }
    // A folder failure outranks the read result. Otherwise the caller gets the record's own
    // result, which can be an error although the defaults are in place.
    return folders == AppError::NoError ? result : folders;
}

}  // namespace kalvero::q2
