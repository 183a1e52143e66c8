#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "CommonSource/Device/OlderKeyboardCommands.h"
#include "platform/core/Color.h"
#include "q2app/Device/KalveroDevice.h"

namespace kalvero::q2 {

// The older keyboards' command set: actuation levels (APC) of all keys or of
// each key, indicator LEDs and brightness, the key lock and the Caps Lock /
// Ctrl exchange. Per-key lists hold 128 entries, indexed by the key's device code.
class KalveroKeyboard : public KalveroDevice, public kalvero::OlderKeyboardCommands {
  public:
    static constexpr std::size_t kKeyCount = 128;
    static constexpr std::size_t kIndicatorColors = 4;

    KalveroKeyboard() = default;

    // Every command below sends nothing and returns at once when no device is
    // open: NoError, except where its comment says otherwise. Reads that were
    // skipped (Skipped) leave their outputs as they were.

    // BadDevice when closed, then BadParam for None.
    AppError CMD_SetOnPos_AllKey(ApcLevel level);
    // 128 levels in three packets; stops at the first failing packet. BadParam
    // for another count, even when closed.
    AppError CMD_SetOnPos_Indi(const std::vector<ApcLevel>& levels, bool ledReflection);
    // 128 levels; BadDevice when closed; the list is empty after a failure.
    AppError CMD_GetOnPos(std::vector<ApcLevel>& levels);
    // None when closed or on a failure.
    AppError CMD_GetOnPos_AllKey(ApcLevel& level);
    // BadParam for a level outside one byte.
    AppError CMD_SetBright(int level);
    // Unchanged when closed or on a failure.
    AppError CMD_GetBright(int& level);
    // Four colours of the indicator `index` (0 to 254); BadParam for another
    // count, even when closed, or an index out of range.
    AppError CMD_SetIndicatorLed(int index, const std::vector<platform::Color>& colors,
                                 bool ledReflection);
    // Appends the four colours read; nothing on a failure.
    AppError CMD_GetIndicatorLed(int index, std::vector<platform::Color>& colors);
    AppError CMD_StopEffect();
    // 128 locks in three packets; stops at, and returns, the first failing packet.
    AppError CMD_SetKeyLock(const std::vector<KeytopLock>& locks, bool ledReflection);
    // 128 locks; BadDevice when closed; the list is empty after a failure.
    AppError CMD_GetKeyLock(std::vector<KeytopLock>& locks);
    AppError CMD_SetKeyLockEnable(KeyLockFunction value);
    // Disable when closed or on a failure.
    AppError CMD_GetKeyLockEnable(KeyLockFunction& value);
    AppError CMD_SetKeyCodeChange(KeyCodeChange value);
    // Disable when closed or on a failure.
    AppError CMD_GetKeyCodeChange(KeyCodeChange& value);

  private:
    // Writes one byte per key in three packets of 59, 59 and 10 data bytes,
    // reusing one frame (bytes behind a short packet's data keep the previous
    // packet's); stops at the first failing packet.
    AppError writePerKey(std::string_view label, std::uint8_t command,
                         const std::array<std::uint8_t, kKeyCount>& codes, bool ledReflection);
    // Reads one byte per key from three replies of 58, 58 and 12 data bytes.
    AppError readPerKey(std::string_view label, std::uint8_t command,
                        std::array<std::uint8_t, kKeyCount>& codes);
    // A command without data whose reply carries `length` data bytes.
    AppError read(std::string_view label, std::uint8_t command, std::span<const std::uint8_t> data,
                  int length, std::vector<Data>& replies);
    // Reply data byte 0 of a command without data; none when nothing was read.
    AppError readByte(std::string_view label, std::uint8_t command,
                      std::optional<std::uint8_t>& value);
};

}  // namespace kalvero::q2
