#pragma once

#include <QColor>
#include <optional>

#include "CommonSource/Controls/ThemedButton.h"

namespace kalvero {

// A main-menu button: its icon at the left edge and the title after it, both
// tinted by state by its ZTSettingButtonCell; an "on" button shows its title in the selection
// colour when supportChangeColor is set. A title colour set by the owner (the side menu's marks)
// wins over both while the button is enabled.
class ZTSettingButton : public ThemedButton {
  public:
    explicit ZTSettingButton(QWidget* parent = nullptr);

    bool isDarkMode = false;
    bool supportChangeColor = true;
    std::optional<QColor> titleColor;
};

}  // namespace kalvero
