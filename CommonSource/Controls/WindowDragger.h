#pragma once

#include <QPointF>
#include <QRectF>
#include <optional>
#include <string>

class QMouseEvent;
class QWidget;

namespace kalvero {

class BackgroundViewDelegate;

// What the two background views share: dragging the view moves its window, and
// presses are passed on or handed to the delegate. The fields are the views'
// own, reached through the view.
//
// On X11 the program moves the window itself, following the pointer. Under
// Wayland a program cannot place its windows: once the pointer has moved with
// the button held, the drag is handed to the compositor's interactive move,
// which keeps the pointer until the button is released. A maximised or
// full-screen window is never moved: the window system holds it in place.
class WindowDragger {
  public:
    WindowDragger() = default;
    virtual ~WindowDragger() = default;
    WindowDragger(const WindowDragger&) = delete;
    WindowDragger& operator=(const WindowDragger&) = delete;

    // Not owned: the delegate is the owner of the view and outlives it.
    BackgroundViewDelegate* delegate = nullptr;
    std::string nameInfo;
    bool isMoveWindow = true;
    bool isMouseEvenThrough = true;

    // Each returns whether the view should pass the event on to its base class.
    bool press(QWidget& view, const QMouseEvent& event);
    bool drag(QWidget& view, const QMouseEvent& event);
    bool release();

    bool isPressed() const { return mouseDownPoint_.has_value(); }

  private:
    // Follows the pointer from the frame saved at the press, or hands the
    // move to the window system; whether it handed it over.
    bool moveWindow(QWidget& window, const QMouseEvent& event);

    std::optional<QPointF> mouseDownPoint_;  // screen, bottom-left coordinates
    QRectF mouseDownFrame_;
    // The window system has taken the pointer to move the window, from the
    // hand-over to the next press: its release never reaches the view.
    bool handedOver_ = false;
};

}  // namespace kalvero
