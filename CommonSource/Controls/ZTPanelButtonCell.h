#pragma once

#include "CommonSource/Controls/ButtonCell.h"

namespace kalvero {

// Title colours of the switch-bar toggles: grey, lighter under the pointer,
// cherry red while on.
class ZTPanelButtonCell : public ButtonCell {
  public:
    QColor titleColor(const QAbstractButton& view) const override;
};

}  // namespace kalvero
