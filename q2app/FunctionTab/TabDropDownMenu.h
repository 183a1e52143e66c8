#pragma once

#include <vector>

#include "q2app/Controls/TabMenuView.h"
#include "q2app/Utility/Q2Enums.h"

namespace kalvero::q2 {

class IMainViewControllerQ2;

// A tab's drop-down menu: over the whole main view, its rows hanging from the
// bottom-left corner of the tab's button, as wide as it, one row per function
// titled with the function's localised name.
class TabDropDownMenu {
  public:
    TabDropDownMenu() = delete;

    // A hidden menu owned by the main view; none without the views it hangs from.
    static TabMenuView* make(IMainViewControllerQ2& main, FunctionTab tab,
                             const std::vector<FunctionItem>& functions, TabMenuDelegate* delegate);
    // Every row plain again: not lit, not chosen, not checked.
    static void clearRows(TabMenuView* menu);
    // Hides the menu with its rows plain again; nothing when it is hidden.
    static void close(TabMenuView* menu);
    // The first row of `function`; none when the menu has none.
    static TabMenuSettingItemView* rowOf(TabMenuView* menu, FunctionItem function);
};

}  // namespace kalvero::q2
