#include "CommonSource/Controls/ZTMenuPopover.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "CommonSource/Controls/PopoverMaskView.h"
#include "CommonSource/Controls/ZTMenuPopoverWindow.h"
#include "platform/ui/Placement.h"

namespace kalvero {

using platform::Placement;

ZTMenuPopover::ZTMenuPopover(std::unique_ptr<QWidget> contentView, bool /*subMenu*/)
    : window_(std::make_unique<ZTMenuPopoverWindow>(contentView->size())) {
    window_->setMinimumSize(contentView->size());
    window_->setPopoverContentView(contentView.release());  // owned by the window now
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
    const QRectF parent = Placement::toBottomLeft(QRectF(window->geometry()));
    const QPointF screenPoint = parent.topLeft() + point;
    const QPointF origin =
        placeInside(screenPoint, QSizeF(window_->size()), Placement::visibleFrame(), hierarchy);
    Placement::setOrigin(*window_, origin);
    window_->show();
    if (window_->windowHandle() != nullptr && window->windowHandle() != nullptr) {
        window_->windowHandle()->setTransientParent(window->windowHandle());
    }
    window_->raise();
}

void ZTMenuPopover::closePopover() {
    if (!window_->isVisible()) {
        return;
    }
    window_->hide();
    if (mPopoverMask != nullptr) {
        mPopoverMask->removeFromSuperview();
        mPopoverMask = nullptr;
    }
}

}  // namespace kalvero
