/*
 * Reads the view's enabled state at each call and keeps no colour of its own, so a repaint is
 * enough to show a change.
 */
#include "q2app/Controls/ZTButtonCell.h"

#include <QAbstractButton>

#include "platform/ui/QtColor.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {

QColor ZTButtonCell::titleColor(const QAbstractButton& view) const {
    return platform::toQColor(view.isEnabled() ? AppParam::ButtonEnableTitleColor
                                               : AppParam::ButtonDisableTitleColor);
}

}  // namespace kalvero::q2
