#include "q2app/Controls/TabMenuWords.h"

#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {

TabMenuWords::FunctionItem TabMenuWords::chosen() {
    // One stored choice decides the first check of every menu.
    return AppParam::functionApcSettingSelect;
}

TabMenuLook TabMenuWords::look() {
    TabMenuLook look;
    look.panel = platform::Color::fromBytes(53, 47, 45, 1.0);
    look.text = Qt::white;
    look.centredTitle = true;
    return look;
}

void TabMenuWords::openBeside(Popover& popover, QWidget* window, const QPointF& point) {
    popover.displayPopoverInWindow(window, point, popover.mHierarchy() + 1);
}

}  // namespace kalvero::q2
