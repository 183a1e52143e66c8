#include "CommonSource/Controls/ZTMenuPopover.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "CommonSource/Controls/PopoverMaskView.h"
#include "CommonSource/Controls/ZTMenuPopoverWindow.h"
#include "CommonSource/Controls/ZTMenuPopoverWindowFrame.h"
#include "platform/ui/DisplaySystem.h"
#include "platform/ui/Placement.h"
#include "platform/ui/TransientParent.h"

namespace kalvero {

using platform::Placement;

ZTMenuPopover::ZTMenuPopover(std::unique_ptr<QWidget> contentView, bool /*subMenu*/)
    : window_(std::make_unique<ZTMenuPopoverWindow>(contentView->size())) {
    window_->setMinimumSize(contentView->size());
    window_->setPopoverContentView(contentView.release());  // owned by the window now
    window_->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive) {
                    closePopover();
                }
            });
}

ZTMenuPopover::~ZTMenuPopover() = default;

QPointF ZTMenuPopover::placeInside(const QPointF& topLeft, const QSizeF& size,
                                   const QRectF& visible, int hierarchy) {
    double x = topLeft.x();
    double y = topLeft.y() - size.height();
    if (x + size.width() > visible.x() + visible.width()) {
        // A first-level menu ends at the right edge; a sub-menu flips to the
        // other side of a parent of its own width.
        x -= hierarchy == 1 ? x + size.width() - (visible.x() + visible.width()) : 2 * size.width();
    }
    if (y + size.height() > visible.y() + visible.height()) {
        y -= y + size.height() - (visible.y() + visible.height());
    }
    // The corrected place is what is kept inside, so a flipped sub-menu or a
    // shifted menu never starts left of or below the visible frame.
    return QPointF(std::max(x, visible.x()), std::max(y, visible.y()));
}

void ZTMenuPopover::displayPopoverInWindow(QWidget* window, const QPointF& point, int hierarchy,
                                           PopoverMaskView* popoverMask) {
    if (window_->isVisible()) {
        return;
    }
    mHierarchy = hierarchy;
    mPopoverMask = popoverMask;
    if (QGuiApplication::primaryScreen() == nullptr || window == nullptr) {
        return;
    }
    // It belongs to its window before it is made and shown: a Wayland
    // pop-up is made as the pop-up of that window.
    platform::TransientParent::set(*window_, window);
    if (platform::DisplaySystem::isWayland()) {
        // Placed in its window's coordinates: the window system keeps it on
        // the screen, and where the window is on it is not known here.
        const QPoint inWindow(qRound(point.x()), qRound(window->height() - point.y()));
        window_->move(window->mapToGlobal(inWindow) - window_->contentOffset());
    } else {
        const QRectF parent = Placement::toBottomLeft(QRectF(window->geometry()));
        const QPointF screenPoint = parent.topLeft() + point;
        const QPointF origin = placeInside(screenPoint, QSizeF(window_->size()),
                                           Placement::visibleFrame(), hierarchy);
        Placement::setOrigin(*window_, origin);
    }
    window_->show();
    window_->raise();
}

void ZTMenuPopover::closePopover() {
    if (!window_->isVisible()) {
        return;
    }
    window_->hide();
}

void ZTMenuPopover::removeMask() {
    if (mPopoverMask != nullptr) {
        mPopoverMask->removeFromSuperview();
        mPopoverMask = nullptr;
    }
}

void ZTMenuPopover::closeMenusOutside(const QPoint& globalPoint) {
    // The pop-ups it was opened from, up to the first the press falls in.
    for (QWindow* parent = window_->windowHandle()->transientParent(); parent != nullptr;
         parent = parent->transientParent()) {
        if (parent->type() != Qt::Popup || parent->geometry().contains(globalPoint)) {
            return;
        }
        parent->close();
    }
}

bool ZTMenuPopover::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_.get()) {
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Hide) {
        // However it closes (here, a press outside a pop-up, the window
        // system dismissing it), its mask goes with it.
        removeMask();
    } else if (event->type() == QEvent::MouseButtonPress &&
               window_->windowType() == Qt::Popup) {
        // A pop-up's grab brings it every press; one outside its frame (in
        // the shadow's margin or beyond) closes it and the menus it was
        // opened from that the press misses too, as a press on the mask does.
        const auto* press = static_cast<QMouseEvent*>(event);
        if (!window_->frameView()->geometry().contains(press->position().toPoint())) {
            closeMenusOutside(press->globalPosition().toPoint());
            window_->close();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kalvero
