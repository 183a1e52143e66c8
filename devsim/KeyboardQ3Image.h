#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvero::devsim {

// The factory state of a newer-series keyboard: its ROM pages (192 × 32 bytes)
// and the firmware's function-support bits (RAM item 157). Definitions will
// provide real images; makeDefault() gives a plausible one for any model.
struct KeyboardQ3Image {
    static constexpr std::size_t kPageSize = 32;
    static constexpr std::size_t kRomPages = 192;

    std::vector<std::uint8_t> rom = std::vector<std::uint8_t>(kRomPages * kPageSize, 0);
    std::uint8_t featureBits = 0;
    // HID usage of key number k at index k - 1 (the keys the keyboard has).
    std::vector<std::uint16_t> keyUsages;

    // Model number (6 characters, then h1 and h2 as 4 hexadecimal digits) in
    // page 0; the hardware number in page 1 (by default the model's own);
    // serial numbers; a device name; the keys of the model's layout (the
    // built-in keyboard layouts, by the model number's fourth character) on
    // every keymap page, normal and function layers alike; APC level 2 for
    // every key; LEDs on at 75 %; the feature bits of the model's family.
    static KeyboardQ3Image makeDefault(std::string_view modelNumber,
                                       std::optional<std::string_view> hardwareNumber = {});

    // The hardware number a keyboard of that model reports unless told
    // another: the model's six characters and "0001", so keyboards of one
    // model share its first six characters and keyboards of different models
    // differ in them.
    static std::string defaultHardwareNumber(std::string_view modelNumber);
};

}  // namespace kalvero::devsim
