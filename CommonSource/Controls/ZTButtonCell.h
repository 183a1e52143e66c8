#pragma once

#include "CommonSource/Controls/ButtonCell.h"

namespace kalvero {

// Draws the title in the theme's enabled or disabled title colour.
class ZTButtonCell : public ButtonCell {
  public:
    QColor titleColor(const QAbstractButton& view) const override;
};

}  // namespace kalvero
