#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "CommonSource/XML/ProfileText.h"
#include "q2app/Utility/Q2Enums.h"
#include "q2app/XML/AppUtilQ2Profile.h"

namespace kalvero::q2 {

// A user profile archive (".prf", ".mprf"): one member per device model,
// "profile." + the model's profile extension + ".xml", so that one file holds
// the profiles of several models side by side.
class UserProfileArchive {
  public:
    UserProfileArchive() = delete;

    static std::string memberName(const std::string& modelExt) {
        return "profile." + modelExt + ".xml";
    }
    // The profile's name: the file name without its extension.
    static std::string profileName(const std::string& filePath) {
        return std::filesystem::path(filePath).stem().string();
    }
    static bool exists(const std::string& filePath) {
        std::error_code ec;
        return std::filesystem::exists(filePath, ec);
    }

    // Replaces the model's member of an existing archive, keeping the others,
    // or makes a new archive.
    template <typename Record>
    static AppError store(const std::string& filePath, const std::string& modelExt,
                          const Record& profile) {
        const std::string member = memberName(modelExt);
        return fromShared(exists(filePath)
                              ? kalvero::AppUtil::appendProfile(filePath, profile, member)
                              : kalvero::AppUtil::saveProfile(filePath, profile, member));
    }

    // Reads the model's member; the comment is stored percent-encoded and
    // stays as stored when an escape is malformed.
    template <typename Record>
    static AppError load(const std::string& filePath, const std::string& modelExt,
                         Record& profile) {
        const kalvero::AppError result =
            kalvero::AppUtil::loadProfile(filePath, profile, memberName(modelExt));
        if (result == kalvero::AppError::NoError) {
            profile.comment = ProfileText::percentDecode(profile.comment).value_or(profile.comment);
        }
        return fromShared(result);
    }

    static bool contains(const std::string& filePath, const std::string& modelExt);
};

}  // namespace kalvero::q2
