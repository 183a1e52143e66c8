#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CommonSource/Device/DeviceEntryBridge.h"
#include "CommonSource/Device/KalveroMouse.h"
#include "CommonSource/Device/MButtonEntry.h"
#include "CommonSource/Device/MouseSetting_FwBackUp.h"
#include "CommonSource/Utility/MouseEnums.h"
#include "CommonSource/XML/UserMProfileFile.h"

namespace kalvero {

// The mouse as a device entry: its settings, and a snapshot of the settings
// last stored in the mouse. Storing (CMD_RegistSetting) takes a new snapshot;
// closing a still-connected mouse first sends the snapshot back, so changes
// that were never stored do not stay in the device.
class MouseEntry : public DeviceEntryBridge<KalveroMouse> {
  public:
    std::string profilePath;
    std::vector<MButtonEntry> buttonList;
    std::array<std::uint8_t, 6> buttonSettingList{};  // one function code per button
    Indicator indicatorEnable = Indicator::Disable;
    Logo logoEnable = Logo::Disable;
    LedColor color = LedColor::White;
    eLuminance luminace = eLuminance::Level1;
    std::array<std::uint8_t, 4> dpiSettingEnable{};
    std::array<std::int32_t, 4> dpiSettingValue{};
    DpiSettingNo dpiSelected = DpiSettingNo::Setting1;
    std::optional<MouseSetting_FwBackUp> mouseSetting_FWBackUp;
    bool mouseSetting_Initialized = false;
    LoD liftOffDistance = LoD::LoD_2mm;
    ReportDiscriptor reportDiscriptor = ReportDiscriptor::Fps_1kHz;
    std::array<UserMProfileFile::CustomKeyEntry, 4> customKeyList{};

    // Whether the firmware takes custom keys: true without a known version,
    // else when the number after its first point is above 9 or is no number.
    bool isSupportedCustomKeySetting() const;

    // ---- IDeviceEntry
    DeviceType deviceType() const override { return DeviceType::Mouse; }
    bool isEnable() const override { return !profilePath.empty(); }
    // Binds the entry to the mouse definition at the path.
    AppError loadProfile(const std::string& path) override;
    // Opens the mouse at the location (closing any other first).
    AppError open(std::int64_t location) override;
    // Restores the stored settings when the mouse is still connected, ends
    // the communication and closes it.
    AppError close(bool connected) override;
    // Reads model number and firmware version of a location into the entry.
    AppError getDeviceInfo(std::int64_t location) override;
    // No command reads the mouse's settings: nothing to do.
    AppError loadDeviceParam() override;
    // Stores the settings in the mouse, then takes a snapshot of them.
    AppError CMD_RegistSetting() override;

    AppError mouseSetting_Backup();
    // Sends the snapshot back to the mouse and stores it; Error without one.
    AppError mouseSetting_Restore();

  private:
    AppError restoreButtons(const MouseSetting_FwBackUp& snapshot);
    AppError restoreDpi(const MouseSetting_FwBackUp& snapshot);
};

}  // namespace kalvero
