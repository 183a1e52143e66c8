#pragma once

#include <vector>

#include "CommonSource/Utility/KeyMapItem.h"

namespace kalvero {

// The vocabulary of key codes a newer keyboard's keymap can hold.
class KeyMap {
  public:
    // Every ordinary assignable code, in the order the lists show them. Built on
    // first use, read-only afterwards.
    static const std::vector<KeyMapItem>& Items();
};

}  // namespace kalvero
