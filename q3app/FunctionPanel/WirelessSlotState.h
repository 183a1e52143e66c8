#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kalvero::q3 {

// What one polling pass read about the wireless slots, handed to the wireless
// panel by value on the main thread.
struct WirelessSlotState {
    // RAM item 158: the pairing state of the slots.
    std::vector<std::uint8_t> pairingInfo;
    // RAM item 160: the slot connected last.
    int lastRerirezed = 0;
    // The names of slots 1 to 4.
    std::array<std::string, 4> info;
};

}  // namespace kalvero::q3
