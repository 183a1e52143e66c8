/*
 * Moves the program's settings between the file and AppParam, the store shared by the whole
 * program, with an ApplicationQ3Profile record as the carrier in between. Loading parses the file
 * into a temporary record and copies it to the store only on success; saving fills a new record
 * from the store and writes that. The members of the object that load() or save() is called on
 * take no part. Since save() writes whatever the store holds, load() has to run first if the
 * values in an existing file are to survive.
 */
#include "CommonSource/XML/ApplicationQ3Profile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "CommonSource/Utility/AppParam.h"
#include "CommonSource/Utility/AppUtil.h"
#include "CommonSource/Utility/Logger.h"
#include "CommonSource/XML/AppUtilProfile.h"
#include "CommonSource/XML/CommonProfile.h"
#include "CommonSource/XML/ProfileText.h"
#include "CommonSource/XML/SettingsStore.h"
#include "platform/core/Folders.h"

namespace kalvero {

namespace {

// Appended directly to the folder path, hence the leading slash.
constexpr const char* kSettingsFile = "/Application.KVSW.ini";
constexpr const char* kMember = "profile.xml";

using SettingsStore::withTrailingSlash;

bool createSharedFolder(const std::string& folder, const char* function) {
    return SettingsStore::createFolder(folder, function);
}

// Values are brought into the range the program can use here, not in the XML reader, so the record
// may still hold raw values from the file.
void applyToStore(const ApplicationQ3Profile& profile) {
    // None is also what readFunctionTab gives for a name it does not know, so such a file opens on
    // MyKalvero.
    AppParam::functionTabSelect = profile.functionTabSelect == FunctionTab::None
                                      ? FunctionTab::MyKalvero
                                      : profile.functionTabSelect;
    AppParam::selectColor = AppUtil::strToColorArgb(profile.selectColor);
    // Bounded by both sizes: surplus colours in the file are dropped, and a short list leaves the
    // remaining slots of the store as they were.
    for (std::size_t i = 0; i < profile.customColor.size() && i < AppParam::customColor.size();
         ++i) {
        AppParam::customColor[i] = AppUtil::strToColorArgb(profile.customColor[i]);
    }
    // Signed, so that a negative selection compares correctly in the clamp. With 16 slots, for
    // example, the last is 15: a stored 20 becomes 15 and a stored -3 becomes 0.
    const auto lastSlot = static_cast<std::int64_t>(AppParam::customColor.size()) - 1;
    AppParam::customColorSelect = std::clamp<std::int64_t>(profile.customColorSelect, 0, lastSlot);
    // An empty path in the file keeps the folder the store already has; the same goes for the
    // profile folder below.
    if (!profile.firmwareFilePath.empty()) {
        AppParam::firmwareFilePath = withTrailingSlash(profile.firmwareFilePath);
    }
    if (!profile.profileFilePath.empty()) {
        AppParam::userProfileFilePath = withTrailingSlash(profile.profileFilePath);
    }
    AppParam::selectDeviceLocation = profile.selectDevice;
    AppParam::selectDeviceType = profile.selectDeviceType;
    AppParam::windowPlacement = profile.windowPlacement;
    AppParam::appBackgroundImagePath = profile.appBackgroundImagePath;
    AppParam::appBackgroundImageRect = profile.appBackgroundImageRect;
    AppParam::appBackgroundImageBlur = profile.appBackgroundImageBlur;
    AppParam::KeyboardTopPanel = profile.appKeyboardTopPanel;
    AppParam::appPanelImagePath = profile.appPanelImagePath;
    AppParam::appPanelImageRect = profile.appPanelImageRect;
    AppParam::appPanelImageBlur = profile.appPanelImageBlur;
    AppParam::KeyboardBackgroundColor = profile.KeyboardBackgroundColor;
    // Just the value 1 switches the picture on. A 2 in the file counts as off and is written back
    // as 0 by the next save.
    AppParam::KeyboardWallpaperSwitch = profile.KeyboardWallpaperSwitch == 1;
    AppParam::KeyboardRefreshTiming = profile.KeyboardRefreshTiming;
    // The record's default of 0 lies outside the range, so a record that never got a rate yields
    // 1000; 20000 yields 10000.
    AppParam::KeyboardRefreshRate =
        std::clamp<std::int64_t>(profile.KeyboardRefreshRate, 1000, 10000);
    AppParam::outputImagePath = profile.OutputImagePath;
    AppParam::outputPreviewCSVPath = profile.OutputPreviewCSVPath;
    AppParam::KeyMappingOther = profile.KeyMappingOther;
    AppParam::printerName = profile.printerName;
    AppParam::printZoom = profile.printZoom;
    AppParam::printOffsetX = profile.printOffsetX;
    AppParam::printOffsetY = profile.printOffsetY;
    AppParam::printKeyboardImageAll = profile.printKeyboardImageAll;
}

// A record with the defaults and the members of the store that are saved.
ApplicationQ3Profile fromStore() {
    // A new setting needs a line here and one in applyToStore, besides its element in
    // ApplicationQ3ProfileXML. A field not copied here is saved with the record's default, as the
    // colours and the firmware folder are.
    ApplicationQ3Profile profile;
    profile.functionTabSelect = AppParam::functionTabSelect;
    profile.profileFilePath = withTrailingSlash(AppParam::userProfileFilePath);
    profile.selectDevice = AppParam::selectDeviceLocation;
    profile.selectDeviceType = AppParam::selectDeviceType;
    profile.windowPlacement = AppParam::windowPlacement;
    profile.appBackgroundImagePath = AppParam::appBackgroundImagePath;
    profile.appBackgroundImageRect = AppParam::appBackgroundImageRect;
    profile.appBackgroundImageBlur = AppParam::appBackgroundImageBlur;
    profile.appKeyboardTopPanel = AppParam::KeyboardTopPanel;
    profile.appPanelImagePath = AppParam::appPanelImagePath;
    profile.appPanelImageRect = AppParam::appPanelImageRect;
    profile.appPanelImageBlur = AppParam::appPanelImageBlur;
    profile.KeyboardBackgroundColor = AppParam::KeyboardBackgroundColor;
    profile.KeyboardWallpaperSwitch = AppParam::KeyboardWallpaperSwitch ? 1 : 0;
    profile.KeyboardRefreshTiming = AppParam::KeyboardRefreshTiming;
    profile.KeyboardRefreshRate = AppParam::KeyboardRefreshRate;
    profile.OutputImagePath = AppParam::outputImagePath;
    profile.OutputPreviewCSVPath = AppParam::outputPreviewCSVPath;
    profile.KeyMappingOther = AppParam::KeyMappingOther;
    profile.printerName = AppParam::printerName;
    profile.printZoom = AppParam::printZoom;
    profile.printOffsetX = AppParam::printOffsetX;
    profile.printOffsetY = AppParam::printOffsetY;
    profile.printKeyboardImageAll = AppParam::printKeyboardImageAll;
    return profile;
}

}  // namespace

void ApplicationQ3Profile::setLocalizedText(
    std::function<std::string(const std::string& key)> provider) {
    SettingsStore::setLocalizedText(std::move(provider));
}

AppError ApplicationQ3Profile::load() {
    // The result is dropped: a failure with the common settings does not keep the program's own
    // settings from being read.
    Load_CommonProfile();
    // The callback parses into its own record, so a failed read returns its error without having
    // changed any of the store's members.
    return SettingsStore::loadProgramSettings(kSettingsFile, [](const std::string& path) {
        ApplicationQ3Profile profile;
        const AppError result = AppUtil::loadQ3Profile(path, profile, kMember);
        if (result == AppError::NoError) {
            applyToStore(profile);
        }
        return result;
    });
}

AppError ApplicationQ3Profile::save() {
    // Its result is not needed, because the folder is looked up and created again below, where a
    // failure does end the save.
    Save_CommonProfile();
    const ApplicationQ3Profile profile = fromStore();
    const std::optional<std::string> folder = platform::Folders::sharedFolder();
    if (!folder) {
        return AppError::FileWrite;
    }
    if (!createSharedFolder(*folder, "save()")) {
        return AppError::FileWrite;
    }
    return AppUtil::saveQ3Profile(*folder + kSettingsFile, profile, kMember);
}

AppError ApplicationQ3Profile::Load_CommonProfile() {
    return SettingsStore::loadCommonProfile();
}

// Succeeds once the folder is there; no settings are written.
AppError ApplicationQ3Profile::Save_CommonProfile() {
    const std::optional<std::string> folder = platform::Folders::sharedFolder();
    if (!folder) {
        return AppError::FileWrite;
    }
    return createSharedFolder(*folder, "Save_CommonProfile()") ? AppError::NoError
                                                               : AppError::FileWrite;
}

}  // namespace kalvero
