#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "devsim/CommandFrame.h"
#include "devsim/DeviceIdentity.h"
#include "devsim/DeviceModel.h"

namespace kalvero::devsim {

// The mouse's setting commands: each one sets one value at once; "save
// settings" (0x04) keeps the current values as the stored ones.
class MouseModel : public DeviceModel {
  public:
    static constexpr std::uint16_t kDefaultProductID = 0x0201;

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
    struct Settings {
        std::uint8_t buttons12 = 0;                    // 0x10: 0 as built, 1 swapped
        std::array<std::uint8_t, 6> buttonFunction{};  // 0x11, by button index
        std::array<CustomKey, 7> customKeys{};         // 0x12, by button number (0 = none)
        std::array<std::uint8_t, 4> led{};             // 0x30: colour, luminance, indicator, logo
        std::array<DpiStage, 4> dpi{};                 // 0x50, by stage
        std::uint8_t lastDpiStage = 0;                 // the stage set last (the selected one)
        std::uint8_t liftOff = 2;                      // 0x51: 2 or 3
        bool operator==(const Settings&) const = default;
    };

    MouseModel(std::string modelNumber, std::array<std::uint8_t, 4> firmware, bool bluetooth,
               std::uint16_t productID = kDefaultProductID);

    platform::HidDeviceProperties interfaceProperties() const override;
    std::string offProtocol(std::span<const std::uint8_t> report) const override;
    std::vector<std::vector<std::uint8_t>> handleOutputReport(
        std::span<const std::uint8_t> report) override;
    std::vector<std::uint8_t> inputReport(std::uint8_t reportID) override;
    bool control(std::string_view name, std::span<const std::int64_t> arguments,
                 std::string& error) override;

    const Settings& settings() const { return settings_; }
    const Settings& storedSettings() const { return stored_; }

  private:
    std::uint8_t execute(const CommandFrame& frame);

    DeviceIdentity identity_;
    const bool bluetooth_;
    const std::uint16_t productID_;
    Settings settings_;
    Settings stored_;
};

}  // namespace kalvero::devsim
