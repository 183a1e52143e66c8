/*
 * Answers whether an archive holds one model's member, opening the zip only when the file exists.
 */
#include "q2app/XML/UserProfileArchive.h"

#include "CommonSource/XML/ZipUtil.h"

namespace kalvero::q2 {

bool UserProfileArchive::contains(const std::string& filePath, const std::string& modelExt) {
    return exists(filePath) && ZipUtil::contains(filePath, memberName(modelExt));
}

}  // namespace kalvero::q2
