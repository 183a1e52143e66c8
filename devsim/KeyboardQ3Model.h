#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "devsim/CommandFrame.h"
#include "devsim/DeviceIdentity.h"
#include "devsim/DeviceModel.h"
#include "devsim/KeyboardFirmwareUpdater.h"
#include "devsim/KeyboardQ3Image.h"

namespace kalvero::devsim {

// The firmware of a newer-series keyboard: a working ROM that the host reads
// and writes page by page, a stored ROM that survives a "discard", RAM items
// the firmware computes (key status, press counters, feature bits, pairing,
// battery, last slot), and the general requests that store, discard, clear
// counters and reset groups of settings to the factory image.
class KeyboardQ3Model : public DeviceModel {
  public:
    static constexpr std::size_t kRamItems = 161;
    static constexpr std::uint16_t kDefaultProductID = 0x0310;

    // `modelNumber`: six characters and four hexadecimal digits (h1, h2), as
    // page 0 holds them; `firmware` as DeviceIdentity::parseFirmware gives it.
    KeyboardQ3Model(std::string modelNumber, std::array<std::uint8_t, 4> firmware, bool bluetooth,
                    KeyboardQ3Image image, std::uint16_t productID = kDefaultProductID);

    platform::HidDeviceProperties interfaceProperties() const override;
    std::string offProtocol(std::span<const std::uint8_t> report) const override;
    std::vector<std::vector<std::uint8_t>> handleOutputReport(
        std::span<const std::uint8_t> report) override;
    std::vector<std::uint8_t> inputReport(std::uint8_t reportID) override;
    // "key <k> <on> <raw>", "press <k> [count]", "battery <percent>",
    // "pairing <s1> <s2> <s3> <s4>", "slot <n>", "start-status <status>"
    // (a non-zero status to the start command: the keyboard is in its updater).
    // "firmware-delays <reboot ms> <restart ms>" (how long the keyboard is
    // away after 0xE0 and after a good image), "firmware-return <0|1>"
    // (whether it comes back at all).
    bool control(std::string_view name, std::span<const std::int64_t> arguments,
                 std::string& error) override;
    std::optional<PlugRequest> takePlugRequest() override;

    bool isInUpdater() const { return updater_.isActive(); }
    const KeyboardFirmwareUpdater& updater() const { return updater_; }
    const std::array<std::uint8_t, 4>& firmware() const { return identity_.firmware; }

    // For tests in the same process.
    const std::vector<std::uint8_t>& workingRom() const { return working_; }
    const std::vector<std::uint8_t>& storedRom() const { return stored_; }
    const std::vector<std::uint8_t>& ram() const { return ram_; }
    std::uint32_t pressCount(int keyNumber) const;
    // The number of bytes RAM item `item` answers with.
    std::size_t ramItemLength(int item) const;

  private:
    std::vector<std::uint8_t> execute(const CommandFrame& frame);
    std::uint8_t generalRequest(std::uint8_t id);
    void restoreFactory(int firstPage, int lastPage);
    std::vector<std::uint8_t> reply(std::uint8_t command, std::uint8_t status,
                                    std::span<const std::uint8_t> data = {}) const;

    DeviceIdentity identity_;
    const bool bluetooth_;
    const std::uint16_t productID_;
    const KeyboardQ3Image factory_;
    std::vector<std::uint8_t> working_;
    std::vector<std::uint8_t> stored_;
    std::vector<std::uint8_t> ram_;
    std::uint8_t startStatus_ = 0;
    KeyboardFirmwareUpdater updater_;
    std::optional<PlugRequest> plugRequest_;
    double rebootDelay_ = 0.2;
    double restartDelay_ = 0.2;
    bool comesBack_ = true;
};

}  // namespace kalvero::devsim
