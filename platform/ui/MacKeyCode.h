#pragma once

#include <optional>

class QKeyEvent;

namespace kalvero::platform {

// The virtual key codes the key vocabulary and the stored settings use (the
// codes of the original keyboard layout: 0 for A, 36 for Return, 51 for
// Delete, 125 for Down Arrow…), from Qt's key events. One table for every
// place that captures or reacts to keys.
class MacKeyCode {
  public:
    // The code of the key `qtKey`; `keypad` for keys of the numeric keypad.
    // None for keys without a code.
    static std::optional<int> fromQtKey(int qtKey, bool keypad);
    static std::optional<int> of(const QKeyEvent& event);
};

}  // namespace kalvero::platform
