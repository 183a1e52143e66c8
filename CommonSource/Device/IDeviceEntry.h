#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "CommonSource/Utility/AppEnums.h"
#include "CommonSource/Utility/AppError.h"

namespace kalvero {

// The connected device as windows, panels and dialogs see it, whatever its
// class. AppParam::device holds one; the entries are shared (std::shared_ptr),
// so a dialog keeps its device alive while it talks to it.
class IDeviceEntry {
  public:
    using Text = std::optional<std::string>;

    virtual ~IDeviceEntry() = default;

    virtual void hidClose() = 0;
    // Spaces the next command 0.06 s from now.
    virtual void hidWait() = 0;
    virtual bool hidIsOpened() const = 0;
    virtual AppError hidOpen(std::int64_t location) = 0;
    // Firmware update commands 0xE0, 0xE3, 0xE1 (image size, CRC-16), 0xE2 (block index, block).
    virtual AppError CMD_RebootForUpdate() = 0;
    virtual AppError CMD_EndUpdate() = 0;
    virtual AppError CMD_StartUpdate(std::int64_t size, std::int64_t addInfo) = 0;
    virtual AppError CMD_SendFwData(std::int64_t index,
                                    std::span<const std::uint8_t> writeBuffer) = 0;
    // Stores the device's settings in the device.
    virtual AppError CMD_RegistSetting() = 0;
    virtual DeviceType deviceType() const = 0;
    // Ends the use of the device; `connected` tells whether it is still plugged in.
    virtual AppError close(bool connected) = 0;
    virtual AppError loadDeviceParam() = 0;
    // The entry is bound to a device definition.
    virtual bool isEnable() const = 0;
    virtual AppError getDeviceInfo(std::int64_t location) = 0;
    virtual AppError loadProfile(const std::string& path) = 0;
    virtual AppError open(std::int64_t location) = 0;

    virtual Text modelNumber() const = 0;
    virtual void setModelNumber(Text value) = 0;
    virtual Text firmwareVersion() const = 0;
    virtual void setFirmwareVersion(Text value) = 0;
    // The "%02X%02X%02X" form that version comparisons use.
    virtual Text firmwareVersionCompare() const = 0;
    virtual void setFirmwareVersionCompare(Text value) = 0;
    // The file-name extension of the entry's user profiles.
    virtual std::string profileExt() const = 0;
    virtual void setProfileExt(std::string value) = 0;
    virtual std::string modelName() const = 0;
    virtual void setModelName(std::string value) = 0;
};

}  // namespace kalvero
