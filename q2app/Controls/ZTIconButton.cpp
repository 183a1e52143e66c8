/*
 * Leaves painting to the base class until the button is down, then draws the image itself under
 * black at alpha 128 of 255, about half.
 */
#include "q2app/Controls/ZTIconButton.h"

#include <QPaintEvent>
#include <QPainter>

#include "CommonSource/Controls/ButtonCell.h"

namespace kalvero::q2 {

ZTIconButton::ZTIconButton(QWidget* parent)
    : ThemedButton(parent, std::make_unique<ButtonCell>()) {}

void ZTIconButton::paintEvent(QPaintEvent* event) {
    if (!isDown()) {
        ThemedButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect dirty = event->rect();
    painter.drawImage(QRectF(dirty), image());
    painter.fillRect(dirty, QColor(0, 0, 0, 128));
}

}  // namespace kalvero::q2
