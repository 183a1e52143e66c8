#pragma once

#include <QPointF>

#include "CommonSource/Controls/TabMenuLook.h"
#include "CommonSource/Controls/ZTMenuPopover.h"
#include "CommonSource/Utility/AppEnums.h"
#include "CommonSource/Utility/MouseEnums.h"

class QWidget;

namespace kalvero {

// The suite's own tab menus: themed rounded panels whose rows may carry an icon.
struct TabMenuWords {
    using FunctionItem = kalvero::FunctionItem;
    using ButtonAssignCode = kalvero::ButtonAssignCode;
    using Popover = ZTMenuPopover;

    static FunctionItem chosen();
    static TabMenuLook look();
    static void openBeside(Popover& popover, QWidget* window, const QPointF& point);
};

}  // namespace kalvero
