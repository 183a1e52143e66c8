/*
 * Remembers whether the pointer is over the button and picks the body colour from that flag when
 * painting. Both pointer events run the base handler, store the flag and then ask for a repaint,
 * as paintBody() reads the flag only when it is called.
 */
#include "q2app/Controls/ZTButton.h"

#include <QPainter>

#include "CommonSource/Controls/SystemColor.h"
#include "platform/ui/QtColor.h"
#include "q2app/Controls/ZTButtonCell.h"

namespace kalvero::q2 {

ZTButton::ZTButton(QWidget* parent)
    : ThemedButton(parent, std::make_unique<ZTButtonCell>()),
      backgroundColor(SystemColor::systemGray),
      highlightColor(SystemColor::white) {}

void ZTButton::enterEvent(QEnterEvent* event) {
    ThemedButton::enterEvent(event);
    mouseInView_ = true;
    update();
}

void ZTButton::leaveEvent(QEvent* event) {
    ThemedButton::leaveEvent(event);
    mouseInView_ = false;
    update();
}

void ZTButton::paintBody(QPainter& painter) {
    // A disabled button never lights up, even under the pointer.
    const bool lit = mouseInView_ && isEnabled();
    painter.fillRect(rect(), platform::toQColor(lit ? highlightColor : backgroundColor));
}

}  // namespace kalvero::q2
