/*
 * Picks the title colour by the first state that holds: disabled, on, hovered, then at rest. A
 * disabled toggle therefore shows the resting grey even while on, and one that is on does not
 * change under the pointer.
 */
#include "CommonSource/Controls/ZTPanelButtonCell.h"

#include <QAbstractButton>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Utility/AppParam.h"

namespace kalvero {

QColor ZTPanelButtonCell::titleColor(const QAbstractButton& view) const {
    if (!view.isEnabled()) {
        return Theme::color(AppParam::FontColorLightGray1, AppParam::FontColorDarkGray1);
    }
    if (view.isChecked()) {
        return Theme::color(AppParam::FontColorCherryRed);
    }
    if (inMouse) {
        return Theme::color(AppParam::FontColorLightGray2, AppParam::FontColorDarkGray2);
    }
    return Theme::color(AppParam::FontColorLightGray1, AppParam::FontColorDarkGray1);
}

}  // namespace kalvero
