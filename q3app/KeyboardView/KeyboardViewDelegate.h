#pragma once

namespace kalvero::q3 {

// The owner of the keyboard picture's key selection on the APC tab: told when
// a press that selected keys ends; it reads the keys' `select` flags.
class KeyboardViewDelegate {
  public:
    virtual ~KeyboardViewDelegate() = default;
    virtual void applyKeySelect() = 0;
};

}  // namespace kalvero::q3
