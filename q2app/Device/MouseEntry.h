#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CommonSource/Device/DeviceEntryBridge.h"
#include "CommonSource/Device/MButtonEntry.h"
#include "q2app/Device/KalveroMouse.h"
#include "q2app/Device/MouseSetting_FwBackUp.h"
#include "q2app/Device/SharedResultDevice.h"

namespace kalvero::q2 {

// The connected mouse of the older program: its definition, its identity and
// a mirror of every setting, kept in step with the mouse. Connecting runs
// loadProfile(), open(), loadDeviceParam(); letting go of a still attached
// mouse puts back the snapshot of its last loaded or saved settings.
class MouseEntry : public kalvero::DeviceEntryBridge<SharedResultDevice<KalveroMouse>> {
  public:
    using CustomKeys = MouseSetting_FwBackUp::CustomKeys;

    MouseEntry();

    std::string profilePath;
    std::vector<MButtonEntry> buttonList;
    std::array<std::array<std::uint8_t, 6>, 2> buttonSettingList{};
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
    std::array<CustomKeys, 2> customKeyList{};
    MouseMapSurface mapSurface = MouseMapSurface::A_Surface;
    bool macroEnable = false;
    LedColor colorIndicatorA = LedColor::White;
    LedColor colorIndicatorB = LedColor::White;
    int ledIdleShiftTimeSec = 0;
    LedColor colorIdle = LedColor::White;
    ReportDiscriptor reportDiscriptor = ReportDiscriptor::Fps_1kHz;

    // Firmware checks on the minor part of the version (after its first ".").
    bool isSupportedCustomKeySetting() const;
    bool isSupportNewFunction() const;
    bool isOldFirmwareNeedUpdate() const;

    // Reads the definition (member "Profile.xml"). A definition whose IDs are
    // not hexadecimal or whose button margins hold fewer than four numbers is
    // BadParam; the entry is then unchanged.
    kalvero::AppError loadProfile(const std::string& path) override;
    // Ends a running use, reopens at the location, starts the use and reads
    // the identity. AbortFirmwareUpdate: the mouse sits in its updater.
    kalvero::AppError open(std::int64_t location) override;
    // Puts the snapshot back when the mouse is still attached, ends the use
    // and closes the transport in every case.
    kalvero::AppError close(bool connected) override;
    kalvero::AppError loadDeviceParam() override;
    // Saves the settings in the mouse, then takes a new snapshot.
    kalvero::AppError CMD_RegistSetting() override;
    DeviceType deviceType() const override { return DeviceType::Mouse; }
    bool isEnable() const override { return !profilePath.empty(); }

    // Sends nothing; no switch of the mouse is re-read.
    std::pair<AppError, bool> loadDeviceStatus(DeviceParamPart param);
    // Mirrors a settings block, clamping values out of range.
    void refrectSettings(const KalveroMouse::KmSettings& settings);
    AppError mouseSetting_Backup();
    AppError mouseSetting_Restore();
    // Writes one macro's name, then its events.
    AppError SetMacro(int macroIndex, const MacroParam& macroParam);
    // The save of CMD_RegistSetting with the older program's results.
    AppError registSetting();

  private:
    // The minor part of the firmware version as a decimal number; none when
    // there is no version, no minor part or it is not a number.
    std::optional<int> firmwareMinor() const;
    AppError restoreButtons(const MouseSetting_FwBackUp& snapshot, int surface);
    AppError restoreMacros(const MouseSetting_FwBackUp& snapshot);
};

}  // namespace kalvero::q2
