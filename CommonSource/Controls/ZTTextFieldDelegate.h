#pragma once

namespace kalvero {

// The owner of themed text fields with value checks.
class ZTTextFieldDelegate {
  public:
    virtual ~ZTTextFieldDelegate() = default;
    // The user pressed in a field or a field gave up the focus: check the values.
    virtual void checkTextFieldValue() = 0;
    // The number in a stepper-coupled field changed.
    virtual void changeTextFieldValue() = 0;
};

}  // namespace kalvero
