#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

namespace kalvero {

class WindowShadow;
class ZTMenuPopoverWindowFrame;

// A borderless, clear, floating window that shows a menu above its parent
// window, with a drop shadow, or an edge where nothing composites. Under X11
// it never takes the keyboard focus, so keys stay with the main window; on
// Wayland it is a pop-up of its parent window, with its shadow in its own
// surface.
class ZTMenuPopoverWindow : public QWidget {
  public:
    explicit ZTMenuPopoverWindow(const QSize& size);
    ~ZTMenuPopoverWindow() override;

    // The view shown in the window, inside the frame view; owned by the window.
    QPointer<QWidget> popoverContentView;

    void setPopoverContentView(QWidget* view);
    ZTMenuPopoverWindowFrame* frameView() const { return frame_; }
    // Where the frame's top-left corner lies in the window: past the margin
    // that holds the shadow where it is drawn in the window's own surface.
    QPoint contentOffset() const;

  private:
    ZTMenuPopoverWindowFrame* frame_;  // a child of the window
    std::unique_ptr<WindowShadow> shadow_;
};

}  // namespace kalvero
