#pragma once

#include "CommonSource/Controls/BasicTabMenuView.h"
#include "CommonSource/Controls/TabMenuEntry.h"
#include "CommonSource/Controls/TabMenuWords.h"

namespace kalvero {

// The suite's tab menu (the main window's "more" menu and its sub-menus).
using TabMenuView = BasicTabMenuView<TabMenuWords>;
extern template class BasicTabMenuView<TabMenuWords>;

}  // namespace kalvero
