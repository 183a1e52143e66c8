#include "q2app/Controls/ZTMenuPopover.h"

#include <QEvent>
#include <QWidget>

#include "CommonSource/Controls/ZTMenuPopoverWindow.h"

namespace kalvero::q2 {

ZTMenuPopover::ZTMenuPopover(std::unique_ptr<QWidget> contentView, bool subMenu)
    : popover_(std::move(contentView), subMenu) {
    ZTMenuPopoverWindow* window = popover_.mPopoverWindow();
    // Unlike the kit's pop-over this window is key while shown, on black.
    window->setWindowFlag(Qt::WindowDoesNotAcceptFocus, false);
    window->setAttribute(Qt::WA_ShowWithoutActivating, false);
    window->setAttribute(Qt::WA_TranslucentBackground, false);
    QPalette colours = window->palette();
    colours.setColor(QPalette::Window, Qt::black);
    window->setPalette(colours);
    window->setAutoFillBackground(true);
    window->installEventFilter(this);
}

void ZTMenuPopover::displayPopoverInWindow(QWidget* window, const QPointF& point, int hierarchy) {
    ZTMenuPopoverWindow* popup = popover_.mPopoverWindow();
    if (popup->isVisible()) {
        return;
    }
    popover_.displayPopoverInWindow(window, point, hierarchy, nullptr);
    if (popup->isVisible()) {
        popup->activateWindow();
    }
}

void ZTMenuPopover::closePopover() {
    popover_.closePopover();
}

bool ZTMenuPopover::eventFilter(QObject* watched, QEvent* event) {
    if (watched == popover_.mPopoverWindow() && event->type() == QEvent::WindowDeactivate) {
        closePopover();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kalvero::q2
