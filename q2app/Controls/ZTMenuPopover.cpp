#include "q2app/Controls/ZTMenuPopover.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "CommonSource/Controls/ZTMenuPopoverWindow.h"
#include "CommonSource/Controls/ZTMenuPopoverWindowFrame.h"

namespace kalvero::q2 {
namespace {

// Whether `window` was shown from `ancestor`, directly or through other pop-ups.
bool isShownFrom(const QWidget* window, const QWindow* ancestor) {
    const QWindow* handle = window != nullptr ? window->windowHandle() : nullptr;
    for (; handle != nullptr; handle = handle->transientParent()) {
        if (handle->transientParent() == ancestor) {
            return true;
        }
    }
    return false;
}

// The pop-up menu windows this one was shown from, nearest first.
std::vector<QWidget*> parentMenus(const QWidget& menu) {
    std::vector<QWidget*> parents;
    const QWindow* handle = menu.windowHandle();
    for (handle = handle != nullptr ? handle->transientParent() : nullptr; handle != nullptr;
         handle = handle->transientParent()) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() == handle && dynamic_cast<ZTMenuPopoverWindow*>(top)) {
                parents.push_back(top);
            }
        }
    }
    return parents;
}

void paintBlack(QWidget& view) {
    QPalette colours = view.palette();
    colours.setColor(QPalette::Window, Qt::black);
    view.setPalette(colours);
    view.setAutoFillBackground(true);
}

}  // namespace

ZTMenuPopover::ZTMenuPopover(std::unique_ptr<QWidget> contentView, bool subMenu)
    : popover_(std::move(contentView), subMenu) {
    ZTMenuPopoverWindow* window = popover_.mPopoverWindow();
    // Unlike the kit's pop-over this window is key while shown, on black. A
    // Wayland pop-up has the keyboard already and closes by its grab; its
    // margin, which holds its shadow, stays clear.
    if (window->windowType() == Qt::Popup) {
        paintBlack(*window->frameView());
        return;
    }
    window->setWindowFlag(Qt::WindowDoesNotAcceptFocus, false);
    window->setAttribute(Qt::WA_ShowWithoutActivating, false);
    window->setAttribute(Qt::WA_TranslucentBackground, false);
    paintBlack(*window);
    window->installEventFilter(this);
}

void ZTMenuPopover::displayPopoverInWindow(QWidget* window, const QPointF& point, int hierarchy) {
    ZTMenuPopoverWindow* popup = popover_.mPopoverWindow();
    if (popup->isVisible()) {
        return;
    }
    popover_.displayPopoverInWindow(window, point, hierarchy, nullptr);
    if (popup->isVisible() && popup->windowType() != Qt::Popup) {
        popup->activateWindow();
    }
}

void ZTMenuPopover::closePopover() {
    popover_.closePopover();
}

bool ZTMenuPopover::eventFilter(QObject* watched, QEvent* event) {
    if (watched == popover_.mPopoverWindow() && event->type() == QEvent::WindowDeactivate) {
        // The window taking the focus is known only once the change is done.
        QTimer::singleShot(0, this, [this] { focusLeft(); });
    }
    return QObject::eventFilter(watched, event);
}

void ZTMenuPopover::focusLeft() {
    ZTMenuPopoverWindow* window = popover_.mPopoverWindow();
    const QWidget* active = QApplication::activeWindow();
    if (!window->isVisible() || active == window || isShownFrom(active, window->windowHandle())) {
        // Back to it, or one of its sub-menus took the focus: the cascade stays.
        return;
    }
    // The menus this one opened from lost the focus to it before; they go
    // with it unless the focus went back to one of them.
    for (QWidget* parent : parentMenus(*window)) {
        if (parent == active || isShownFrom(active, parent->windowHandle())) {
            break;
        }
        parent->hide();
    }
    closePopover();
}

}  // namespace kalvero::q2
