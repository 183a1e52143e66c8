/*
 * Binds the two q2 profile records to the shared archive templates. The overloads differ only in
 * the record type, so the type of the caller's argument selects the XML class, while path and
 * member name pass through unchanged.
 */
#include "q2app/XML/AppUtilQ2Profile.h"

#include "CommonSource/XML/AppUtilProfile.h"
#include "q2app/XML/UserMProfileXML.h"
#include "q2app/XML/UserProfileXML.h"

namespace kalvero::AppUtil {

// The second template argument names the userProfile member of the XML class that belongs to this
// record; both arguments must come from the same class.
AppError loadProfile(const std::string& path, q2::UserMProfileFile& profile,
                     const std::string& readFile) {
    return loadRecord<q2::UserMProfileXML, &q2::UserMProfileXML::userProfile>(path, profile,
                                                                              readFile);
}

AppError saveProfile(const std::string& path, const q2::UserMProfileFile& profile,
                     const std::string& appendName) {
    // The write-failure mode is fixed here and callers cannot choose it, so they have to check the
    // returned AppError.
    return saveRecord<q2::UserMProfileXML>(path, profile, appendName, OnWriteFailure::Silent);
}

AppError appendProfile(const std::string& path, const q2::UserMProfileFile& profile,
                       const std::string& appendName) {
    return appendRecord<q2::UserMProfileXML>(path, profile, appendName);
}

AppError loadProfile(const std::string& path, q2::UserProfileFile& profile,
                     const std::string& readFile) {
    return loadRecord<q2::UserProfileXML, &q2::UserProfileXML::userProfile>(path, profile,
                                                                            readFile);
}

AppError saveProfile(const std::string& path, const q2::UserProfileFile& profile,
                     const std::string& appendName) {
    return saveRecord<q2::UserProfileXML>(path, profile, appendName, OnWriteFailure::Silent);
}

AppError appendProfile(const std::string& path, const q2::UserProfileFile& profile,
                       const std::string& appendName) {
    return appendRecord<q2::UserProfileXML>(path, profile, appendName);
}

}  // namespace kalvero::AppUtil
