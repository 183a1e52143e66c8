/*
 * Builds a tab's menu as a hidden child of the main view and resets its rows when it closes. make
 * places and fills it, rowOf finds a row in it, and close goes through clearRows before hiding.
 * The methods that take a menu accept null, which is what make returns when a view is missing.
 */
#include "q2app/FunctionTab/TabDropDownMenu.h"

#include <algorithm>

#include "CommonSource/Controls/Theme.h"
#include "platform/ui/QtChild.h"
#include "q2app/Utility/IMainViewControllerQ2.h"

namespace kalvero::q2 {

TabMenuView* TabDropDownMenu::make(IMainViewControllerQ2& main, FunctionTab tab,
                                   const std::vector<FunctionItem>& functions,
                                   TabMenuDelegate* delegate) {
    QWidget* body = main.mainView();
    QWidget* button = main.tabView(tab);
    if (body == nullptr || button == nullptr) {
        return nullptr;
    }
    // The button's bottom-left corner in the body, never above its top edge.
    const QPoint corner = body->mapFromGlobal(button->mapToGlobal(QPoint(0, button->height())));
    // The menu takes its y measured up from the body's bottom: in a body 600 high, a button ending
    // 80 from the top gives 520, and a corner at -10 is clamped to 0 and gives 600.
    const int top = std::clamp(corner.y(), 0, body->height());
    auto* menu = platform::makeChild<TabMenuView>(  // owned by the main view
        body, body->rect(), QPointF(corner.x(), body->height() - top), button->width(), true,
        ButtonNo::None, nullptr);
    menu->hide();
    for (FunctionItem function : functions) {
        TabMenuEntry entry;
        entry.function = function;
        entry.titile = Theme::localized(std::string(toName(function)));
        menu->items.push_back(entry);
    }
    menu->updateMenu();
    menu->delegate = delegate;
    return menu;
}

void TabDropDownMenu::clearRows(TabMenuView* menu) {
    if (menu == nullptr) {
        return;
    }
    for (TabMenuSettingItemView* row : menu->rows()) {
        row->mouseInView = false;
        row->isSelect = false;
        row->isCheckDraw = false;
        row->update();
    }
}

void TabDropDownMenu::close(TabMenuView* menu) {
    // isHidden asks about the menu itself, not its window, so an open menu in a hidden window is
    // still reset and hidden.
    if (menu != nullptr && !menu->isHidden()) {
        clearRows(menu);
        menu->hide();
    }
}

TabMenuSettingItemView* TabDropDownMenu::rowOf(TabMenuView* menu, FunctionItem function) {
    if (menu == nullptr) {
        return nullptr;
    }
    for (TabMenuSettingItemView* row : menu->rows()) {
        if (row->function == function) {
            return row;
        }
    }
    return nullptr;
}

}  // namespace kalvero::q2
