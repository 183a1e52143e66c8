#pragma once

#include "CommonSource/Controls/ZTButtonCell.h"

namespace kalvero {

// A title cell whose image stays undimmed while the button is disabled.
class ZTCheckButtonCell : public ZTButtonCell {
  public:
    ZTCheckButtonCell() { dimsImageWhenDisabled_ = false; }
};

}  // namespace kalvero
