#pragma once

namespace kalvero {

// Told when the chord field was clicked and starts capturing.
class CustomKeyTextFieldDelegate {
  public:
    virtual ~CustomKeyTextFieldDelegate() = default;
    virtual void clickTextField() = 0;
};

}  // namespace kalvero
