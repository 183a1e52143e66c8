#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <memory>

class QWidget;

namespace kalvero {

class PopoverMaskView;
class ZTMenuPopoverWindow;

// Shows a menu in its own borderless window above a parent window, with its
// top-left corner at a point and kept inside the screen's visible frame.
// Under X11 the program places it; on Wayland it is a pop-up of the parent
// window at the point, which the window system keeps on the screen. However
// its window hides (closePopover(), a press outside a pop-up, the window
// system dismissing it) the mask that came with it is taken off. It closes
// when the application stops being active.
class ZTMenuPopover : public QObject {
  public:
    // `contentView` is the menu, sized as the pop-over will be; the pop-over's
    // window takes it over.
    ZTMenuPopover(std::unique_ptr<QWidget> contentView, bool subMenu);
    ~ZTMenuPopover() override;

    // `point` in the parent window's coordinates with y upwards from its
    // bottom edge; `hierarchy` 1 for a first-level menu. Nothing happens while
    // the pop-over is shown.
    void displayPopoverInWindow(QWidget* window, const QPointF& point, int hierarchy,
                                PopoverMaskView* popoverMask);
    void closePopover();

    // Where a pop-over of `size` goes for its top-left corner at the screen
    // point `topLeft` (bottom-left coordinates) inside the visible frame.
    static QPointF placeInside(const QPointF& topLeft, const QSizeF& size, const QRectF& visible,
                               int hierarchy);

    ZTMenuPopoverWindow* mPopoverWindow() const { return window_.get(); }
    QPointer<PopoverMaskView> mPopoverMask;
    bool closesWhenPopoverResignsKey = false;
    bool closesWhenApplicationBecomesInactive = false;
    int mHierarchy = 1;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void removeMask();
    // Closes the pop-ups this one was opened from that do not hold
    // `globalPoint`, nearest first, up to the first that does.
    void closeMenusOutside(const QPoint& globalPoint);

    std::unique_ptr<ZTMenuPopoverWindow> window_;
};

}  // namespace kalvero
