#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "devsim/CommandFrame.h"
#include "devsim/DeviceIdentity.h"
#include "devsim/DeviceModel.h"
#include "devsim/OlderFirmwareUpdater.h"

namespace kalvero::devsim {

// The older keyboard series: actuation levels per key, per-key locks, the
// key-lock and Caps Lock / Ctrl switches, LED brightness and indicator
// colours. Per-key values travel in three packets (flags 41/82/C3, plus 0x20
// when the keyboard is not to show the change; lengths 59, 59, 10) and come
// back in three replies (58, 58, 12 data bytes). Working, stored and factory
// copies of the settings. Its firmware updater is the older devices' one
// (OlderFirmwareUpdater: away kUpdaterRestart s into the updater, then
// kFirmwareRestart s to restart with the image's model number and version).
class KeyboardQ2Model : public DeviceModel {
  public:
    static constexpr std::uint16_t kDefaultProductID = 0x0250;
    static constexpr std::size_t kKeys = 128;
    static constexpr double kUpdaterRestart = 3.0;
    static constexpr double kFirmwareRestart = 1.0;

    // The forms of the device-information reply: the current one and three
    // older firmwares' (length byte 10, length byte 8, no flag byte).
    enum class InfoLayout { Standard = 0, Length10 = 1, Length8 = 2, NoFlag = 3 };

    struct Settings {
        std::array<std::uint8_t, kKeys> apc{};    // 0 High, 1 Middle, 2 Low
        std::array<std::uint8_t, kKeys> locks{};  // 0 unlocked, 1 locked
        std::uint8_t brightness = 2;
        std::map<std::uint8_t, std::array<std::uint8_t, 12>> indicators;  // by index + 1
        std::uint8_t keyLock = 0;                                         // the key-lock switch
        std::uint8_t codeChange = 0;  // Caps Lock / Ctrl exchanged
        bool operator==(const Settings&) const = default;
    };

    KeyboardQ2Model(std::string modelNumber, std::array<std::uint8_t, 4> firmware,
                    std::uint16_t productID = kDefaultProductID);

    platform::HidDeviceProperties interfaceProperties() const override;
    std::string offProtocol(std::span<const std::uint8_t> report) const override;
    std::vector<std::vector<std::uint8_t>> handleOutputReport(
        std::span<const std::uint8_t> report) override;
    std::vector<std::uint8_t> inputReport(std::uint8_t reportID) override;
    std::optional<double> takeRestart() override;
    std::optional<PlugRequest> takePlugRequest() override;
    // "key-lock <0|1>" and "code-change <0|1>" (the switches on the keyboard),
    // "info-layout <0-3>" (InfoLayout), "updater <0|1>" (in its firmware
    // updater the keyboard refuses the start command with status 1),
    // "identity <12 bytes>" (the device-information bytes themselves: eight
    // of the model number, four of the firmware), "wrong-echo-block <index>"
    // (the updater answers that block with the next index; -1: none).
    bool control(std::string_view name, std::span<const std::int64_t> arguments,
                 std::string& error) override;

    const Settings& settings() const { return settings_; }
    // The working settings, for a test to put the keyboard in a given state.
    Settings& settings() { return settings_; }
    const Settings& storedSettings() const { return stored_; }
    static Settings factorySettings();
    // Whether the last per-key write asked the keyboard to show it on its LEDs.
    bool lastWriteReflected() const { return lastWriteReflected_; }

  private:
    using Report = std::vector<std::uint8_t>;
    // A per-key write in progress: the packets taken so far.
    struct PerKeyWrite {
        std::uint8_t command = 0;
        std::size_t packets = 0;
        std::array<std::uint8_t, kKeys> values{};
    };

    Report single(std::uint8_t command, std::uint8_t status,
                  std::span<const std::uint8_t> data = {}) const;
    std::vector<Report> deviceInfo() const;
    std::vector<Report> perKeyRead(std::uint8_t command,
                                   const std::array<std::uint8_t, kKeys>& values) const;
    std::uint8_t perKeyWrite(const CommandFrame& frame);
    std::uint8_t execute(const CommandFrame& frame, const std::vector<std::uint8_t>& data);
    Report firmwareUpdate(const CommandFrame& frame, const std::vector<std::uint8_t>& data);

    DeviceIdentity identity_;
    // Set by the "identity" control: the reply's 12 bytes as they stand.
    std::optional<std::vector<std::uint8_t>> identityBytes_;
    const std::uint16_t productID_;
    Settings settings_;
    Settings stored_;
    PerKeyWrite pending_;
    InfoLayout infoLayout_ = InfoLayout::Standard;
    OlderFirmwareUpdater updater_{kUpdaterRestart, kFirmwareRestart};
    InfoLayout layoutBeforeUpdater_ = InfoLayout::Standard;
    bool lastWriteReflected_ = true;
};

}  // namespace kalvero::devsim
