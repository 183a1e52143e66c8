#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CommonSource/Utility/KeyMapItem.h"

namespace kalvero {

// The vocabulary of key codes a newer keyboard's keymap can hold.
class KeyMap {
  public:
    // Every ordinary assignable code, in the order the lists show them. Built on
    // first use, read-only afterwards.
    static const std::vector<KeyMapItem>& Items();

    // The vendor function codes and shortcut slots the connected keyboard
    // offers, in list order; new items on every call. These three read the
    // connected keyboard through ConnectedDevice.
    static std::vector<KeyMapItem> functionItems();
    // The label of an item for the connected keyboard: the US label while no
    // definition is bound, else the Mac JIS or Mac US label.
    static std::string keyButtonName(const KeyMapItem& item);
    // The label of any code for the connected keyboard; codes without an
    // entry read as hexadecimal ("7F", "1099").
    static std::string usage2text(std::uint16_t usage);
    // The modifier usages (0xE0..0xE7) a HID modifier mask names, controls
    // first, then shifts, alts and GUI keys, left before right.
    static std::vector<std::uint16_t> modikey2usages(std::int64_t mask);
};

}  // namespace kalvero
