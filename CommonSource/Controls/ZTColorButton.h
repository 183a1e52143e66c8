#pragma once

#include "CommonSource/Controls/ThemedButton.h"
#include "platform/core/Color.h"

namespace kalvero {

// A button filled with its own colour, framed twice when it is the default.
class ZTColorButton : public ThemedButton {
  public:
    explicit ZTColorButton(QWidget* parent = nullptr);

    platform::Color backgroundColor;
    platform::Color highlightColor;
    bool isDefault = false;

  protected:
    void paintBody(QPainter& painter) override;
};

}  // namespace kalvero
