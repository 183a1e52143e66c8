/*
 * Changes the selected device in another program's settings file by reading the whole record,
 * setting two fields and saving it again. Both public rewrites share one template and differ in
 * the reader, the path and the device type.
 */
#include "CommonSource/XML/AppUtilLaunchSettings.h"

#include <optional>

#include "CommonSource/XML/AppUtilProfile.h"
#include "CommonSource/XML/ApplicationProfileXML.h"
#include "CommonSource/XML/ApplicationQ3ProfileXML.h"
#include "platform/core/Folders.h"

namespace kalvero::AppUtil {

namespace {

constexpr const char* kMember = "profile.xml";

// Settings readers are lenient on start-up (a damaged file gives defaults);
// a rewrite is not, since writing defaults back would lose the user's settings.
template <typename Reader>
AppError rewrite(const std::string& path, std::int64_t location, DeviceType type) {
    // The path functions return an empty string when the folder is unknown, so there is no file to
    // write.
    if (path.empty()) {
        return AppError::FileWrite;
    }
    std::optional<std::string> bytes;
    const AppError error = readSignedMember(path, kMember, ReadRules{}, bytes);
    if (error != AppError::NoError) {
        return error;
    }
    Reader reader;
    // A read can succeed without giving any bytes, so both the bytes and the parse are checked
    // before anything is saved.
    if (!bytes || !reader.parse(*bytes)) {
        return AppError::FileRead;
    }
    // Only these two fields are touched; the others go back as they were parsed.
    reader.appProfile.selectDevice = location;
    reader.appProfile.selectDeviceType = type;
    return saveRecord<Reader>(path, reader.appProfile, kMember, OnWriteFailure::ShowMessage);
}

}  // namespace

std::string q3SettingsFilePath() {
    const std::optional<std::string> folder = platform::Folders::sharedFolder();
    return folder ? *folder + "/Application.KVSW.ini" : std::string();
}

std::string q2SettingsFilePath() {
    const std::optional<std::string> folder = platform::Folders::userApplicationSupport();
    return folder ? *folder + "/Danovik/KALVERO/Application.ini" : std::string();
}

AppError rewriteQ3SelectDevice(std::int64_t location) {
    // Q3 takes no type from the caller, as its device is a keyboard in every case.
    return rewrite<ApplicationQ3ProfileXML>(q3SettingsFilePath(), location, DeviceType::Keyboard);
}

AppError rewriteQ2SelectDevice(std::int64_t location, DeviceType type) {
    return rewrite<ApplicationProfileXML>(q2SettingsFilePath(), location, type);
}

}  // namespace kalvero::AppUtil
