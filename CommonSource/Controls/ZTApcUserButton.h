#pragma once

#include "CommonSource/Controls/ThemedButton.h"

namespace kalvero {

class ApcUserdelegate;

// A user-custom APC level button: a double click goes to the delegate instead
// of pressing the button a second time.
class ZTApcUserButton : public ThemedButton {
  public:
    explicit ZTApcUserButton(QWidget* parent = nullptr);

    // Not owned: the delegate is the APC panel that owns the button.
    ApcUserdelegate* delegate = nullptr;

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace kalvero
