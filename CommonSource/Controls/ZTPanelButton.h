#pragma once

#include "CommonSource/Controls/ThemedButton.h"

namespace kalvero {

// A toggle without a fill of its own; its title colour shows hover and on-state
// (drawn by its ZTPanelButtonCell).
class ZTPanelButton : public ThemedButton {
  public:
    explicit ZTPanelButton(QWidget* parent = nullptr);

    bool isDarkMode = false;
};

}  // namespace kalvero
