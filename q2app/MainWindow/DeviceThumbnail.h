#pragma once

#include <QImage>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace kalvero {
class DeviceProfile;
}

namespace kalvero::q2 {

// The pictures of devices that the picker shows, at 72 dots per inch: a
// keyboard definition's "KeyboardImage" member, a mouse definition's
// "MouseImage" member (member names as written). Every pass over the device
// list asks whether each definition has one, so a definition's member is read
// once and kept while the definition is in use; the picture itself is
// decoded only when the picker shows it.
class DeviceThumbnail {
  public:
    // Whether the definition holds a picture: its member is there, passed the
    // archive's check and is an image by its header.
    bool shows(const std::shared_ptr<const DeviceProfile>& profile);
    // The decoded picture; none when the member is missing or no picture.
    std::optional<QImage> of(const std::shared_ptr<const DeviceProfile>& profile);

  private:
    struct Kept {
        std::optional<std::string> bytes;
        bool showable = false;
        bool decoded = false;
        std::optional<QImage> picture;
    };
    Kept& kept(const std::shared_ptr<const DeviceProfile>& profile);

    std::map<std::shared_ptr<const DeviceProfile>, Kept> kept_;
};

}  // namespace kalvero::q2
