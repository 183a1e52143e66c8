#include "q2app/XML/AppUtilQ2Profile.h"

#include "CommonSource/XML/AppUtilProfile.h"
#include "q2app/XML/UserMProfileXML.h"

namespace kalvero::AppUtil {

AppError loadProfile(const std::string& path, q2::UserMProfileFile& profile,
                     const std::string& readFile) {
    return loadRecord<q2::UserMProfileXML, &q2::UserMProfileXML::userProfile>(path, profile,
                                                                              readFile);
}

AppError saveProfile(const std::string& path, const q2::UserMProfileFile& profile,
                     const std::string& appendName) {
    return saveRecord<q2::UserMProfileXML>(path, profile, appendName, OnWriteFailure::Silent);
}

AppError appendProfile(const std::string& path, const q2::UserMProfileFile& profile,
                       const std::string& appendName) {
    return appendRecord<q2::UserMProfileXML>(path, profile, appendName);
}

}  // namespace kalvero::AppUtil
