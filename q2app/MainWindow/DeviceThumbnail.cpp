#include "q2app/MainWindow/DeviceThumbnail.h"

#include "CommonSource/XML/KeyboardProfile.h"
#include "CommonSource/XML/MouseProfile.h"
#include "CommonSource/XML/ProfilePicture.h"

namespace kalvero::q2 {

std::optional<QImage> DeviceThumbnail::of(const DeviceProfile& profile) {
    std::string member;
    if (const auto* keyboard = dynamic_cast<const KeyboardProfile*>(&profile)) {
        member = keyboard->keyboardImage;
    } else if (const auto* mouse = dynamic_cast<const MouseProfile*>(&profile)) {
        member = mouse->mouseImage;
    }
    if (member.empty()) {
        return std::nullopt;
    }
    const auto bytes = ProfilePicture::load(profile.profilePath, member, false);
    QImage picture;
    if (!bytes || !picture.loadFromData(reinterpret_cast<const uchar*>(bytes->data()),
                                        static_cast<int>(bytes->size()))) {
        return std::nullopt;
    }
    return picture;
}

}  // namespace kalvero::q2
