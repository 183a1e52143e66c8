#pragma once

#include <optional>

class QKeyEvent;

namespace kalvero::platform {

// The virtual key codes the key vocabulary and the stored settings use (the
// codes of the original keyboard layout: 0 for A, 36 for Return, 51 for
// Delete, 125 for Down Arrow…), from Qt's key events: by the physical key
// where the event carries its scan code, else by the Qt key. One table for every
// place that captures or reacts to keys.
class MacKeyCode {
  public:
    static constexpr int kCapsLock = 57;
    static constexpr int kFunction = 63;

    // The code of the key `qtKey`; `keypad` for keys of the numeric keypad.
    // None for keys without a code.
    static std::optional<int> fromQtKey(int qtKey, bool keypad);
    // The code of the physical key with X key code `nativeScanCode` (the
    // Linux input code + 8); none for keys without a code.
    static std::optional<int> fromScanCode(unsigned int nativeScanCode);
    // By the event's scan code where the platform gives one, else by its Qt key.
    static std::optional<int> of(const QKeyEvent& event);
};

}  // namespace kalvero::platform
