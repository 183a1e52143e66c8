#pragma once

#include "CommonSource/Controls/ThemedButton.h"
#include "platform/core/Color.h"

namespace kalvero {

class ZTCheckBoxCell;

// A themed check box, drawn by its ZTCheckBoxCell.
class ZTCheckBox : public ThemedButton {
  public:
    explicit ZTCheckBox(QWidget* parent = nullptr);

    platform::Color backgroundColor;
    bool isDarkMode = false;
    // Kept on the button; the drawing reads the cell's field of that name.
    bool changeTextColorGrayout = false;

    // The cell, when it is a ZTCheckBoxCell.
    ZTCheckBoxCell* checkBoxCell();
};

}  // namespace kalvero
