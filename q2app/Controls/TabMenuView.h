#pragma once

#include "CommonSource/Controls/BasicTabMenuView.h"
#include "q2app/Controls/TabMenuDelegate.h"
#include "q2app/Controls/TabMenuEntry.h"
#include "q2app/Controls/TabMenuSettingItemView.h"
#include "q2app/Controls/TabMenuWords.h"

namespace kalvero::q2 {

// The older program's tab menu: inline under a tab (tabMenu true) or in a
// pop-up window, with cascading sub-menus.
using TabMenuView = BasicTabMenuView<TabMenuWords>;

}  // namespace kalvero::q2

namespace kalvero {
extern template class BasicTabMenuView<q2::TabMenuWords>;
}  // namespace kalvero
