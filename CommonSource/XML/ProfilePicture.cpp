/*
 * Loads a member through ZipUtil and lets its bytes pass only when they begin with a PNG or JPEG
 * signature; nothing is decoded.
 */
#include "CommonSource/XML/ProfilePicture.h"

#include "CommonSource/XML/ZipUtil.h"

namespace kalvero {
namespace {

bool isPicture(const std::string& bytes) {
    static const std::string png("\x89PNG\r\n\x1a\n", 8);
    static const std::string jpeg("\xFF\xD8\xFF", 3);
    // Searching from position 0 tests the prefix only, so empty bytes match neither.
    return bytes.rfind(png, 0) == 0 || bytes.rfind(jpeg, 0) == 0;
}

}  // namespace

std::optional<std::string> ProfilePicture::load(const std::string& archive,
                                                const std::string& member, bool ignoreCap) {
    std::string bytes = ZipUtil::load(archive, member, ignoreCap);
    if (!isPicture(bytes)) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace kalvero
