#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "devsim/CommandFrame.h"
#include "devsim/DeviceIdentity.h"
#include "devsim/DeviceModel.h"
#include "devsim/OlderFirmwareUpdater.h"

namespace kalvero::devsim {

// The mouse's setting commands: each one sets one value at once; "save
// settings" (0x04) keeps the current values as the stored ones, "factory
// settings" (0x03) brings back the values it was made with. The settings
// block (0x05, older; 0x06, newer firmware) reads them all; a mouse of older
// firmware answers the newer commands with status 2. Controls "stage <0-3>"
// and "color <0-7>" change the selected DPI stage and the LED colour as the
// mouse's own buttons do. Its firmware updater is the older devices' one
// (OlderFirmwareUpdater; controls "updater" and "wrong-echo-block"): the
// mouse is away kUpdaterRestart s into the updater and kFirmwareRestart s
// to restart with the image's model number and version.
class MouseModel : public DeviceModel {
  public:
    static constexpr std::uint16_t kDefaultProductID = 0x0201;
    static constexpr double kUpdaterRestart = 4.0;
    static constexpr double kFirmwareRestart = 1.0;

    struct CustomKey {
        std::uint8_t modifier = 0;
        std::uint8_t keyCode = 0;
        bool operator==(const CustomKey&) const = default;
    };
    struct DpiStage {
        std::uint8_t enabled = 0;
        std::uint8_t value = 0;
        bool operator==(const DpiStage&) const = default;
    };
    struct Macro {
        std::array<std::uint8_t, 16> name{};    // 0x21, zero-padded
        std::array<std::uint16_t, 48> words{};  // 0x22, two parts of 24
        bool operator==(const Macro&) const = default;
    };
    // Surface A's button map, written while 0x13 has selected surface A (the
    // default), is buttonFunction and customKeys; surface B's, the B fields.
    struct Settings {
        std::uint8_t buttons12 = 0;  // 0x10: 0 as built, 1 swapped
        // 0x11, by button index; as shipped: left, right, wheel click, next,
        // back and the DPI cycle.
        std::array<std::uint8_t, 6> buttonFunction{1, 2, 3, 4, 5, 6};
        // 0x12, by the button the host names: the older program's index 2 … 5
        // (buttons 3 to 6, the block's four slots), the newer one's number.
        std::array<CustomKey, 7> customKeys{};
        std::array<std::uint8_t, 4> led{};  // 0x30: colour, luminance, indicator, logo
        std::array<DpiStage, 4> dpi{};      // 0x50, by stage
        std::uint8_t lastDpiStage = 0;      // the stage set last (the selected one)
        std::uint8_t liftOff = 2;           // 0x51: 2 or 3
        std::array<std::uint8_t, 6> buttonFunctionB{1, 2, 3, 4, 5, 6};
        std::array<CustomKey, 7> customKeysB{};
        std::uint8_t surface = 0;         // 0x13: 0 A, 1 B
        std::uint8_t reportInterval = 1;  // 0x52: ms, 1, 2 or 8
        // 0x31 (newer firmware): indicator colours A and B, idle colour and time.
        std::uint8_t indicatorA = 0;
        std::uint8_t indicatorB = 0;
        std::uint8_t idleColor = 7;
        std::uint8_t idleSeconds = 0;
        std::uint8_t macroEnable = 0;  // 0x20
        std::array<Macro, 4> macros{};
        bool operator==(const Settings&) const = default;
    };

    MouseModel(std::string modelNumber, std::array<std::uint8_t, 4> firmware, bool bluetooth,
               std::uint16_t productID = kDefaultProductID);

    platform::HidDeviceProperties interfaceProperties() const override;
    std::string offProtocol(std::span<const std::uint8_t> report) const override;
    std::vector<std::vector<std::uint8_t>> handleOutputReport(
        std::span<const std::uint8_t> report) override;
    std::vector<std::uint8_t> inputReport(std::uint8_t reportID) override;
    std::optional<double> takeRestart() override;
    std::optional<PlugRequest> takePlugRequest() override;
    bool control(std::string_view name, std::span<const std::int64_t> arguments,
                 std::string& error) override;

    const Settings& settings() const { return settings_; }
    // The working settings, for a test to put the mouse in a given state.
    Settings& settings() { return settings_; }
    const Settings& storedSettings() const { return stored_; }
    // The firmware's minor version as the host reads it: the digits after the
    // point of "%X%X.%X%X" as a decimal number (10.14 → 14).
    int firmwareMinor() const;
    // 0x06, 0x07, 0x08, 0x13, 0x20 to 0x22 and 0x31 exist from minor 13 up;
    // the surface A custom keys of 0x05 from minor 10 up.
    bool hasNewFunctions() const { return firmwareMinor() > 12; }

  private:
    std::uint8_t execute(const CommandFrame& frame);
    // The 49 bytes of the settings block as 0x06 sends them.
    std::vector<std::uint8_t> block() const;
    std::vector<std::vector<std::uint8_t>> macroReply(const CommandFrame& frame) const;

    DeviceIdentity identity_;
    const bool bluetooth_;
    const std::uint16_t productID_;
    Settings settings_;
    Settings stored_;
    OlderFirmwareUpdater updater_{kUpdaterRestart, kFirmwareRestart};
};

}  // namespace kalvero::devsim
