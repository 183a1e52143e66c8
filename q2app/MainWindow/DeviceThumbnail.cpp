/*
 * Answers whether a device definition has a usable picture and hands that picture out, both from
 * one cache entry per definition. kept() fills an entry with the archive bytes and the result of a
 * header check; shows() stops there, while of() goes on to decode the same bytes on its first
 * call.
 */
#include "q2app/MainWindow/DeviceThumbnail.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include "CommonSource/XML/KeyboardProfile.h"
#include "CommonSource/XML/MouseProfile.h"
#include "CommonSource/XML/ProfilePicture.h"
#include "q2app/Device/UiParts/AppUtilUi.h"

namespace kalvero::q2 {
namespace {

std::string memberOf(const DeviceProfile& profile) {
    if (const auto* keyboard = dynamic_cast<const KeyboardProfile*>(&profile)) {
        return keyboard->keyboardImage;
    }
    if (const auto* mouse = dynamic_cast<const MouseProfile*>(&profile)) {
        return mouse->mouseImage;
    }
    return {};
}

// The array borrows the string's memory, so it may be used only while that string lives unchanged.
QByteArray viewOf(const std::string& bytes) {
    return QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

DeviceThumbnail::Kept& DeviceThumbnail::kept(const std::shared_ptr<const DeviceProfile>& profile) {
    if (const auto found = kept_.find(profile); found != kept_.end()) {
        return found->second;
    }
    // Definitions read again replace the old ones; theirs go with them.
    std::erase_if(kept_, [](const auto& entry) { return entry.first.use_count() == 1; });
    // The entry exists before the load, so a definition without a usable member is remembered too
    // and its archive is not opened again.
    Kept& entry = kept_[profile];
    const std::string member = memberOf(*profile);
    if (!member.empty()) {
        entry.bytes = ProfilePicture::load(profile->profilePath, member, false);
    }
    if (entry.bytes) {
        QByteArray data = viewOf(*entry.bytes);
        QBuffer buffer(&data);
        QImageReader reader(&buffer);
        entry.showable = reader.canRead() && !reader.size().isEmpty();
    }
    return entry;
}

bool DeviceThumbnail::shows(const std::shared_ptr<const DeviceProfile>& profile) {
    return profile && kept(profile).showable;
}

std::optional<QImage> DeviceThumbnail::of(const std::shared_ptr<const DeviceProfile>& profile) {
    if (!profile) {
        return std::nullopt;
    }
    Kept& entry = kept(profile);
    if (!entry.decoded && entry.showable) {
        QImage picture;
        if (picture.loadFromData(viewOf(*entry.bytes))) {
            AppUtilUi::convertImageSizeToDpi72(picture);
            entry.picture = std::move(picture);
        }
    }
    // Set after a failed decode as well, so damaged pixel data behind a good header is tried only
    // once.
    entry.decoded = true;
    return entry.picture;
}

}  // namespace kalvero::q2
