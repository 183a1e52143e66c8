/*
 * Turns the pointer events of one picture into notifications that carry the view's address, and
 * paints its background from two flags. Enter and leave set onMouse here, while isSelected is
 * written by the owning item, which also asks for the repaint.
 */
#include "q2app/Controls/KeyboardListItemView.h"

#include <QPainter>

#include "q2app/Controls/KeyboardListNotifications.h"

namespace kalvero::q2 {

using N = KeyboardListNotifications;

KeyboardListItemView::KeyboardListItemView(QWidget* parent, KeyboardListItem& owner)
    : QWidget(parent), owner(owner) {
    setAttribute(Qt::WA_Hover);
}

void KeyboardListItemView::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    onMouse = true;
    update();
    N::post(N::MOUSE_ENTERED_NOTIFICATION, this);
}

void KeyboardListItemView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    onMouse = false;
    update();
    N::post(N::MOUSE_EXITED_NOTIFICATION, this);
}

void KeyboardListItemView::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    N::post(N::MOUSE_DOWN_NOTIFICATION, this);
}

void KeyboardListItemView::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    N::post(N::MOUSE_UP_NOTIFICATION, this);
}

void KeyboardListItemView::paintEvent(QPaintEvent*) {
    // Selection wins over hover. With neither flag set nothing is filled, and the parent's
    // background shows through.
    if (isSelected) {
        QPainter(this).fillRect(rect(), QColor(76, 73, 72));
    } else if (onMouse) {
        QPainter(this).fillRect(rect(), QColor(53, 47, 45));
    }
}

}  // namespace kalvero::q2
