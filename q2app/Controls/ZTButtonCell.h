#pragma once

#include "CommonSource/Controls/ButtonCell.h"

namespace kalvero::q2 {

// Draws the title in the older program's fixed enabled or disabled title colour.
class ZTButtonCell : public ButtonCell {
  public:
    QColor titleColor(const QAbstractButton& view) const override;
};

}  // namespace kalvero::q2
