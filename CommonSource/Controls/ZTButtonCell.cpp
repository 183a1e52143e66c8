/*
 * Picks the title colour from the button's enabled state and the theme; nothing is stored, so each
 * call answers for the state at that moment.
 */
#include "CommonSource/Controls/ZTButtonCell.h"

#include <QAbstractButton>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Utility/AppParam.h"

namespace kalvero {

QColor ZTButtonCell::titleColor(const QAbstractButton& view) const {
    return view.isEnabled() ? Theme::color(AppParam::ButtonEnableTitleColorLight,
                                           AppParam::ButtonEnableTitleColorDark)
                            : Theme::color(AppParam::ButtonDisableTitleColorLight,
                                           AppParam::ButtonDisableTitleColorDark);
}

}  // namespace kalvero
