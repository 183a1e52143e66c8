/*
 * Shows either the combo box's own list or a QMenu set in its place, and reports opening and
 * closing through two callbacks. showPopup() raises menuOpen_ before the first callback, and
 * menuClosed() lowers it before the second, which pairs the two calls. Painting is left to the
 * cell, clipped to the button's shape.
 */
#include "CommonSource/Controls/ZTPopupButton.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include "CommonSource/Controls/Theme.h"
#include "CommonSource/Utility/AppParam.h"
#include "platform/ui/TransientParent.h"
#include "platform/ui/UiFont.h"

namespace kalvero {

ZTPopupButton::ZTPopupButton(QWidget* parent)
    : QComboBox(parent),
      contentTintColor(Theme::color(AppParam::FontColorDarkGray1, AppParam::FontColorWhite)) {
    setFocusPolicy(Qt::NoFocus);
    setFont(platform::UiFont::system(13));
}

void ZTPopupButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Corner radius 1 on all four corners.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 1, 1);
    painter.setClipPath(shape);
    const QRectF frame(rect());
    cell_.drawBorderAndBackground(painter, frame);
    cell_.drawTitle(painter, frame, *this);
}

void ZTPopupButton::setPopupMenu(std::unique_ptr<QMenu> menu) {
    popupMenu_ = std::move(menu);
}

void ZTPopupButton::showPopup() {
    if (!menuOpen_) {
        menuOpen_ = true;
        if (menuWillOpen) {
            menuWillOpen();
        }
    }
    if (popupMenu_) {
        platform::TransientParent::set(*popupMenu_, this);
        // exec() returns only once the menu has closed, so the closing can be reported right after
        // it.
        popupMenu_->exec(mapToGlobal(rect().bottomLeft()));
        menuClosed();
        return;
    }
    QComboBox::showPopup();
    // The popup window also hides without hidePopup() (a click outside it),
    // so its hiding is what ends the menu.
    QObject* popup = view()->window();
    if (popup != watchedPopup_) {
        popup->installEventFilter(this);
        watchedPopup_ = popup;
    }
    // With no items QComboBox shows nothing, so no hide event would come and the opening is ended
    // here.
    if (!view()->window()->isVisible()) {
        menuClosed();
    }
}

void ZTPopupButton::hidePopup() {
    QComboBox::hidePopup();
    menuClosed();
}

bool ZTPopupButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedPopup_ && event->type() == QEvent::Hide) {
        menuClosed();
    }
    return QComboBox::eventFilter(watched, event);
}

// One closing can arrive twice, from the hide event during QComboBox::hidePopup() and again from
// hidePopup() itself; the flag lets only the first through.
void ZTPopupButton::menuClosed() {
    if (!menuOpen_) {
        return;
    }
    // Lowered before the callback, so a callback that opens the pop-up again starts a new opening.
    menuOpen_ = false;
    if (menuDidClose) {
        menuDidClose();
    }
}

}  // namespace kalvero
