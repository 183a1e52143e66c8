#pragma once

#include <QPointF>

#include "CommonSource/Controls/TabMenuLook.h"
#include "q2app/Controls/ZTMenuPopover.h"
#include "q2app/Utility/Q2Enums.h"

class QWidget;

namespace kalvero::q2 {

// The older program's tab menus: white titles centred on square dark rows,
// shown inline under a tab or in the older pop-up menu window.
struct TabMenuWords {
    using FunctionItem = q2::FunctionItem;
    using ButtonAssignCode = q2::ButtonAssignCode;
    using Popover = ZTMenuPopover;

    static FunctionItem chosen();
    static TabMenuLook look();
    static void openBeside(Popover& popover, QWidget* window, const QPointF& point);
};

}  // namespace kalvero::q2
