#pragma once

#include <QImage>
#include <optional>

namespace kalvero {
class DeviceProfile;
}

namespace kalvero::q2 {

// The picture of a device that the picker shows: a keyboard definition's
// "KeyboardImage" member, a mouse definition's "MouseImage" member (member
// names as written); none when the member is missing or no picture.
class DeviceThumbnail {
  public:
    DeviceThumbnail() = delete;
    static std::optional<QImage> of(const DeviceProfile& profile);
};

}  // namespace kalvero::q2
