/*
 * Combines the kit's check box cell with a filled ground. The constructor makes the button
 * checkable, without which a click would not toggle its state.
 */
#include "q2app/Controls/ZTCheckBox.h"

#include <QPainter>

#include "CommonSource/Controls/ZTCheckBoxCell.h"
#include "platform/ui/QtColor.h"
#include "q2app/Utility/AppParam.h"

namespace kalvero::q2 {

ZTCheckBox::ZTCheckBox(QWidget* parent)
    : ThemedButton(parent, std::make_unique<ZTCheckBoxCell>()),
      backgroundColor(AppParam::BackgroundColor) {
    setCheckable(true);
}

void ZTCheckBox::paintBody(QPainter& painter) {
    painter.fillRect(rect(), platform::toQColor(backgroundColor));
}

}  // namespace kalvero::q2
