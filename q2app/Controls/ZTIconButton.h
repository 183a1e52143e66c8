#pragma once

#include "CommonSource/Controls/ThemedButton.h"

namespace kalvero::q2 {

// An image button that darkens its picture by half while it is pressed.
class ZTIconButton : public ThemedButton {
  public:
    explicit ZTIconButton(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kalvero::q2
