#pragma once

#include <QPointer>
#include <QWidget>

namespace kalvero {

class ZTMenuPopoverWindowFrame;

// A borderless, clear, floating window that shows a menu above its parent
// window. It never takes the keyboard focus, so keys stay with the main window.
class ZTMenuPopoverWindow : public QWidget {
  public:
    explicit ZTMenuPopoverWindow(const QSize& size);

    // The view shown in the window, inside the frame view; owned by the window.
    QPointer<QWidget> popoverContentView;

    void setPopoverContentView(QWidget* view);
    ZTMenuPopoverWindowFrame* frameView() const { return frame_; }

  private:
    ZTMenuPopoverWindowFrame* frame_;  // a child of the window
};

}  // namespace kalvero
