#pragma once

class QWidget;

namespace kalvero {

// Receives a double click on a user-custom APC level button.
class ApcUserdelegate {
  public:
    virtual ~ApcUserdelegate() = default;
    virtual void mouseDoubleClickApcUserButton(QWidget* id) = 0;
};

}  // namespace kalvero
