#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <QImage>

#include "CommonSource/Utility/AppEnums.h"

namespace kalvero {
class DeviceProfile;
}

namespace kalvero::hub {

// The program that configures a device.
enum class LaunchTarget { Q3, Q2Keyboard, Q2Mouse };

// One device as the hub lists it and its card shows it.
class RerirezDeviceInfo {
  public:
    bool isEnable = false;
    std::int64_t deviceLocation = -1;
    std::uint32_t productID = 0;
    std::uint32_t vendorID = 0;
    std::string modelNumber;
    std::shared_ptr<DeviceProfile> profile;
    std::string deviceName;
    bool isDeviceNameCheck = false;
    std::string hardNumber;
    bool isHardNumberCheck = false;
    std::string firmVersion;
    bool isFindDeviceOnly = false;
    bool isBLEDevice = false;

    // The localisation key of the product type; empty for a variant without one.
    std::string deviceTypeKey() const;
    // The localised product type.
    std::string deviceType() const;
    // The hardware number for the newer family, else empty.
    std::string modelNumberForQ3() const;
    // Empty for the newer family; the model number of an older keyboard; for
    // a mouse "PrefixMouseModelNumber" and the first six characters.
    std::string modelNumberForQ2() const;

    std::optional<QImage> imageKeyboard() const;
    std::optional<QImage> imageMouse() const;
    std::optional<QImage> imageRerirezionType() const;
    std::optional<QImage> imageFirmUpdate() const;

    // Which program serves the device, decided by the model number and the
    // definition, never by the shown (localised) type.
    LaunchTarget launchTarget() const;

    // Newer-series model numbers begin with Q3, Q4, W1 or Y1.
    static bool isNewerSeriesModel(const std::string& modelNumber);
    // The definition describes a keyboard ("Keyboard", any case).
    static bool isKeyboardDefinition(const DeviceProfile* profile);

  private:
    // The pictures' test: contains Q3 or Q4 in any case, or begins with W1 or Y1.
    bool isNewerFamilyForPictures() const;
};

}  // namespace kalvero::hub
