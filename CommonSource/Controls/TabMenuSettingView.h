#pragma once

#include "CommonSource/Controls/ZTBackgroundView.h"

namespace kalvero {

// The themed, shadowed and draggable ground on which a tab menu places its items.
class TabMenuSettingView : public ZTBackgroundView {
  public:
    using ZTBackgroundView::ZTBackgroundView;
};

}  // namespace kalvero
