#pragma once

#include <QObject>
#include <QPointF>
#include <memory>

#include "CommonSource/Controls/ZTMenuPopover.h"

class QWidget;

namespace kalvero {
class ZTMenuPopoverWindow;
}

namespace kalvero::q2 {

// The older program's pop-up menu window: the kit's pop-over placement
// (kept inside the visible frame, a sub-menu flipped left by twice its width)
// in a black floating window without a mask. It takes the focus when shown
// and closes when it loses it or the application stops being active; its own
// sub-menus (pop-ups shown from its window, at any depth) taking the focus
// keep it open, and when the focus then leaves them for another window the
// whole cascade closes. On Wayland it is a pop-up of its parent window, which
// has the keyboard while open and closes by its grab, black inside the margin
// that holds its shadow.
class ZTMenuPopover : public QObject {
  public:
    // `contentView` is the menu, sized as the pop-over will be.
    ZTMenuPopover(std::unique_ptr<QWidget> contentView, bool subMenu);

    // `point` in `window`'s coordinates with y upwards from its bottom edge;
    // `hierarchy` 1 for a first-level menu. Nothing happens while shown.
    void displayPopoverInWindow(QWidget* window, const QPointF& point, int hierarchy);
    void closePopover();

    kalvero::ZTMenuPopoverWindow* mPopoverWindow() const { return popover_.mPopoverWindow(); }
    int mHierarchy() const { return popover_.mHierarchy; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The window lost the focus: closes it, and the menus it was opened from,
    // unless the focus went to one of its own sub-menus or came back.
    void focusLeft();

    kalvero::ZTMenuPopover popover_;
};

}  // namespace kalvero::q2
