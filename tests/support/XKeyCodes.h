#pragma once

namespace kalvero::test {

// X key codes (Linux input code + 8) of the keys the key-capturing dialogs'
// tests press.
struct XKeyCodes {
    static constexpr unsigned kLeftCtrl = 37, kLeftShift = 50, kRightShift = 62, kLeftAlt = 64,
                              kRightCtrl = 105, kLeftMeta = 133, kCapsLock = 66, kA = 38, kB = 56,
                              kEscape = 9, kReturn = 36, kCompose = 135, kFn = 472, kBackspace = 22;
};

}  // namespace kalvero::test
