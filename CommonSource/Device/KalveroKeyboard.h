#pragma once

#include <cstdint>
#include <vector>

#include "CommonSource/Device/KalveroDevice.h"
#include "CommonSource/Device/OlderKeyboardCommands.h"

namespace kalvero {

// The newer keyboards' memory-map commands: general requests, ROM pages of 32
// bytes and RAM items. Each command is one transaction with one reply.
class KalveroKeyboard : public KalveroDevice, public OlderKeyboardCommands {
  public:
    // The newer keyboards' commands.
    static constexpr std::uint8_t CMDC_GENERAL_REQUEST = 0xC0;
    static constexpr std::uint8_t CMDC_ROM_READ = 0xC1;
    static constexpr std::uint8_t CMDC_ROM_WRITE = 0xC2;
    static constexpr std::uint8_t CMDC_RAM_READ = 0xC3;
    static constexpr std::uint8_t CMDC_RAM_WRITE = 0xC4;

    // Bytes in a ROM page.
    static constexpr std::size_t kPageSize = 32;
    // General request ids: store the settings, discard unsaved ones, clear the heat map.
    static constexpr std::int64_t kRequestStoreSettings = 1;
    static constexpr std::int64_t kRequestDiscardSettings = 2;
    static constexpr std::int64_t kRequestResetHeatmap = 7;

    KalveroKeyboard() = default;

    // Bytes read from the battery RAM item (159).
    std::int64_t Q3Api_batteryInfoMemoryLength() const { return batteryInfoMemoryLength_; }
    void setQ3Api_batteryInfoMemoryLength(std::int64_t length) {
        batteryInfoMemoryLength_ = length;
    }

    // Same as kdGetDeviceInfo.
    virtual AppError kkGetKeyBoardInfo(std::int64_t location, Text& modelNumber,
                                       Text& firmwareVersion, Text& firmwareVersionCmp);
    // Request ids, pages and items travel as one byte: outside 0 to 255 they
    // are BadParam and nothing is sent.
    virtual AppError CMD_GeneralRequest(std::int64_t RequestId);
    // Read becomes the 32 bytes of ROM page RequestId (zeros on failure).
    virtual AppError CMD_ReadROM(std::int64_t RequestId, Data& Read);
    // Writes up to 32 bytes to ROM page RequestId (the rest of the page goes out as 0).
    virtual AppError CMD_WriteROM(std::int64_t RequestId, const Data& Write);
    // Read becomes the bytes of RAM item RequestId; how many depends on the item.
    virtual AppError CMD_ReadRAM(std::int64_t RequestId, Data& Read);
    // Stores the keyboard's settings: general request 1.
    AppError CMD_RegistSetting() override;

    // The number of bytes RAM item `item` holds; none for the items that are
    // never read.
    std::optional<std::size_t> ramItemLength(std::int64_t item) const;

  private:
    std::atomic<std::int64_t> batteryInfoMemoryLength_{1};
};

}  // namespace kalvero
