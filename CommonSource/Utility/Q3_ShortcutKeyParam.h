#pragma once

namespace kalvero {

// One shortcut key of a newer keyboard: the modifier mask (bit b is the HID
// modifier usage 224 + b) and the key's HID usage.
class Q3_ShortcutKeyParam {
  public:
    int keyModifier = 0;
    int keyCode = 0;
};

}  // namespace kalvero
