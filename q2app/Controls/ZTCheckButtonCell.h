#pragma once

#include "CommonSource/Controls/ButtonCell.h"

namespace kalvero::q2 {

// A title cell coloured by the button's state: on or mixed gives the enabled
// title colour, off the disabled one. Images are never dimmed.
class ZTCheckButtonCell : public ButtonCell {
  public:
    ZTCheckButtonCell() { dimsImageWhenDisabled_ = false; }

    // The button shows the mixed state (a check box of several choices).
    bool mixed = false;

    QColor titleColor(const QAbstractButton& view) const override;
};

}  // namespace kalvero::q2
