/*
 * Takes the title colour from the checked state; mixed counts as on whatever isChecked() says, and
 * the enabled state plays no part.
 */
#include "q2app/Controls/ZTCheckButtonCell.h"

#include <QAbstractButton>

#include "platform/ui/QtColor.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {

QColor ZTCheckButtonCell::titleColor(const QAbstractButton& view) const {
    const bool on = mixed || view.isChecked();
    return platform::toQColor(on ? AppParam::ButtonEnableTitleColor
                                 : AppParam::ButtonDisableTitleColor);
}

}  // namespace kalvero::q2
