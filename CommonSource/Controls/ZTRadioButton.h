#pragma once

#include "CommonSource/Controls/ThemedButton.h"
#include "platform/core/Color.h"

namespace kalvero {

// A themed radio button, drawn by its ZTRadioButtonCell.
class ZTRadioButton : public ThemedButton {
  public:
    explicit ZTRadioButton(QWidget* parent = nullptr);

    platform::Color backgroundColor;
    bool isDarkMode = false;
};

}  // namespace kalvero
