#pragma once

#include <QImage>
#include <QString>
#include <memory>

#include "CommonSource/Utility/AppEnums.h"
#include "CommonSource/Utility/MouseEnums.h"

namespace kalvero {

class TabMenuView;

// One entry of a tab menu.
struct TabMenuEntry {
    FunctionItem function = FunctionItem::None;
    ButtonAssignCode sssignCode = ButtonAssignCode::None;
    QString titile;
    QImage leftIcon;
    bool hasSubMenu = false;
    // The sub-menu this row opens; the entry holds it.
    std::shared_ptr<TabMenuView> subMenuListView;
    // The menu one level up; not owned.
    TabMenuView* parentListView = nullptr;
};

}  // namespace kalvero
