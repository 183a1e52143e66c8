#pragma once

#include "CommonSource/Controls/TabMenuItemDelegate.h"
#include "q2app/Utility/Q2Enums.h"

namespace kalvero::q2 {

// What a tab implements to hear which row of its menu was chosen.
using TabMenuDelegate = BasicTabMenuDelegate<FunctionItem>;

}  // namespace kalvero::q2
