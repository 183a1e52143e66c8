#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CommonSource/Device/DeviceEntryBridge.h"
#include "q2app/Device/KalveroKeyboard.h"
#include "q2app/Device/KeytopEntry.h"
#include "q2app/Device/SharedResultDevice.h"

namespace kalvero {
class KeyboardProfile;
}

namespace kalvero::q2 {

// The connected keyboard of the older series: what its definition says (keys
// with outlines, supported functions, picture styling), what the keyboard
// holds (levels, locks, brightness, switches, indicator colour) and what the
// tabs edit. A fresh entry has no definition and no device.
class KeyboardEntry : public kalvero::DeviceEntryBridge<SharedResultDevice<KalveroKeyboard>> {
  public:
    KeyboardEntry() = default;

    std::string profilePath;
    platform::Point offset;
    std::vector<KeytopEntry> keytopList;
    AppKeyboardType keyboardType = AppKeyboardType::None;
    platform::Rect keytopFrame;
    bool supportAPC = false;
    // Nothing in the older program sets it: stopEffect() never sends.
    bool supportRGBLED = false;
    bool supportIndicatorLedSettings = false;
    platform::Color cropFrameColor{1, 1, 1, 1};
    double cropFrameWidth = 0;
    int ledRainbowLoopTiming = 0;
    int ledShootingStarLoopTiming = 0;
    FunctionItem apcFunction = FunctionItem::Separate;
    ApcLevel apcLevel = ApcLevel::None;
    FunctionItem ledFunction = FunctionItem::DemoMode;
    LedBrightness ledBrightness = LedBrightness::Level1;
    LedInterval ledShootingStarInterval = LedInterval::Level5;
    KeyLockFunction keyLockEnable = KeyLockFunction::Disable;
    KeyCodeChange deviceKeyCodeChange = KeyCodeChange::Disable;
    std::map<FunctionItem, ColorSelect> ledSelect{
        {FunctionItem::UserSetting, ColorSelect::UserSetting1},
        {FunctionItem::PressedKeyLighting, ColorSelect::DirectSelect},
        {FunctionItem::PressedKeyLightingWithBL, ColorSelect::DirectSelect},
        {FunctionItem::ShootingStar, ColorSelect::DirectSelect}};
    std::map<FunctionItem, platform::Color> ledColor{
        {FunctionItem::PressedKeyLighting, platform::Color{0, 0, 0, 1}},
        {FunctionItem::PressedKeyLightingWithBL, platform::Color{0, 0, 0, 1}},
        {FunctionItem::ShootingStar, platform::Color{0, 0, 0, 1}}};
    platform::Color indicatorLedColor;

    // Reads the definition (member "Profile.xml"). A key code outside 0–127
    // and 255 is BadParam ("Keyboard Profile load Bad Param."), as are IDs
    // that are not hexadecimal; profilePath then keeps its value.
    kalvero::AppError loadProfile(const std::string& path) override;
    // Ends a running use, reopens at the location, starts the use and reads
    // the identity. AbortFirmwareUpdate: the keyboard sits in its updater.
    kalvero::AppError open(std::int64_t location) override;
    // Ends the use when still connected; closes the transport in every case.
    kalvero::AppError close(bool connected) override;
    kalvero::AppError loadDeviceParam() override;
    DeviceType deviceType() const override { return DeviceType::Keyboard; }
    bool isEnable() const override { return !profilePath.empty(); }

    // The model kind a definition's "KeyboardType" names, letter for letter;
    // "KALVERO_RGB_US108" gives KALVERO_JP108 (user profiles of that kind are
    // saved under it), any other unknown text None.
    static AppKeyboardType keyboardTypeOf(std::string_view text);
    // Re-reads one switch; changed is true when it differs from the mirror.
    std::pair<AppError, bool> loadDeviceStatus(DeviceParamPart param);
    AppError stopEffect();
    // The older program's own result of loadDeviceParam().
    AppError loadSettings();

  private:
    // Turns the definition's top-down outlines into the picture's bottom-up ones.
    void flippedKeytopFrame();
    void applyStyle(const KeyboardProfile& profile);
    AppError readApcLevels();
};

}  // namespace kalvero::q2
