/*
 * Gives the tab menu templates their selected function, their colours and their way of opening a
 * popover.
 */
#include "CommonSource/Controls/TabMenuWords.h"

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Utility/AppParam.h"

namespace kalvero {

TabMenuWords::FunctionItem TabMenuWords::chosen() {
    return AppParam::functionApcSettingSelect;
}

TabMenuLook TabMenuWords::look() {
    const bool dark = Theme::isDark();
    const int panel = dark ? 59 : 214;
    // The hovered row moves away from the panel's grey: darker in the dark theme (21 on 59),
    // lighter in the light one (248 on 214).
    const int hover = dark ? 21 : 248;
    TabMenuLook look;
    look.panel = platform::Color::grey(panel, 1.0);
    look.text = dark ? Qt::white : Qt::black;
    look.hover = QColor(hover, hover, hover);
    look.roundedEnds = true;
    return look;
}

void TabMenuWords::openBeside(Popover& popover, QWidget* window, const QPointF& point) {
    popover.displayPopoverInWindow(window, point, popover.mHierarchy + 1, nullptr);
}

}  // namespace kalvero
