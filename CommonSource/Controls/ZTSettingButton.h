#pragma once

#include "CommonSource/Controls/ThemedButton.h"

namespace kalvero {

// A main-menu button: title and icon tinted by state by its
// ZTSettingButtonCell; an "on" button shows its title in the selection colour
// when supportChangeColor is set.
class ZTSettingButton : public ThemedButton {
  public:
    explicit ZTSettingButton(QWidget* parent = nullptr);

    bool isDarkMode = false;
    bool supportChangeColor = true;
};

}  // namespace kalvero
