/*
 * Ties the keyboard user profile record to the shared archive templates, with UserProfileXML as
 * both parser and writer.
 */
#include "CommonSource/XML/AppUtilUserProfile.h"

#include "CommonSource/XML/AppUtilProfile.h"
#include "CommonSource/XML/UserProfileXML.h"

namespace kalvero::AppUtil {

AppError loadProfile(const std::string& path, UserProfileFile& profile,
                     const std::string& readFile) {
    // The default ReadRules apply: the member name must match exactly, and a failed parse leaves
    // `profile` as it was.
    return loadRecord<UserProfileXML, &UserProfileXML::userProfile>(path, profile, readFile);
}

AppError saveProfile(const std::string& path, const UserProfileFile& profile,
                     const std::string& appendName) {
    // Silent: a failed write shows no message, so only the returned error tells the caller.
    return saveRecord<UserProfileXML>(path, profile, appendName, OnWriteFailure::Silent);
}

AppError appendProfile(const std::string& path, const UserProfileFile& profile,
                       const std::string& appendName) {
    return appendRecord<UserProfileXML>(path, profile, appendName);
}

}  // namespace kalvero::AppUtil
