#pragma once

namespace kalvero::q2 {

class ZTTextField;

// Told of every click into an older text field, after the field handled it.
class ZTTextFieldDelegate {
  public:
    virtual ~ZTTextFieldDelegate() = default;
    virtual void mouseDownTextField(ZTTextField& field) = 0;
};

}  // namespace kalvero::q2
